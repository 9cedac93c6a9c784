// A shell without a desktop, for programs that drive the page bridge alone
// (benchmarks, fuzzing): scans and panels end at once, panels as if
// cancelled, and nothing is shown or written anywhere.
#pragma once

#include "app/kopru.hpp"

namespace glifora {

class BosKabuk : public Kabuk {
 public:
  void arkaTara(std::function<void()> bitti) override {
    if (bitti) bitti();
  }
  void olay(std::string_view, const std::string&) override {}
  void menuKur() override {}
  void gorunumKur() override {}
  void klasorSec(std::function<void(std::optional<std::vector<std::string>>)> sonuc) override {
    sonuc(std::nullopt);
  }
  void dosyayiGoster(const std::string&, std::function<void(bool)> bitti) override { bitti(true); }
  void klasoruAc(const std::string&, std::function<void(bool)> bitti) override { bitti(true); }
  void adresiAc(const std::string&, std::function<void(bool)> bitti) override { bitti(true); }
  void panoyaYaz(const std::string&) override {}
  std::optional<bool> girisBaslat() override { return false; }
  void girisBaslatYaz(bool) override {}
  std::vector<std::string> acikOffice() override { return {}; }
  void dosyaSec(std::function<void()> kapandi) override { kapandi(); }
  nlohmann::json aciciDurumu() override { return nlohmann::json::array(); }
  void aciciYaz(const std::string&, bool,
                std::function<void(std::optional<std::string>)> bitince) override {
    bitince(std::nullopt);
  }
  // No main loop: the work runs at once, on the calling thread.
  void anaIplikte(std::function<void()> is) override { is(); }
  std::optional<platform::Image> panodakiGorsel() override { return std::nullopt; }
  void panoyaGorselYaz(const platform::Image&) override {}
  void gorselSec(std::function<void(std::optional<std::string>)> sonuc) override {
    sonuc(std::nullopt);
  }
  void sayfaHazir() override {}
};

}  // namespace glifora
