#include "library/dizin_okuyucu.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace glifora {
namespace {

using nlohmann::json;

enum class Alan : std::uint8_t {
  id, kok, grup, aile, stil, ps, tamAd, yol, tr, eksik, tur, ttc, boyut, zaman, silindi,
  bilinmeyen
};
constexpr std::uint32_t GEREKLI = (1u << static_cast<int>(Alan::silindi)) - 1;

Alan alanAdi(const std::string& k) {
  static const std::pair<const char*, Alan> ADLAR[] = {
      {"id", Alan::id},       {"kok", Alan::kok},     {"grup", Alan::grup},
      {"aile", Alan::aile},   {"stil", Alan::stil},   {"ps", Alan::ps},
      {"tamAd", Alan::tamAd}, {"yol", Alan::yol},     {"tr", Alan::tr},
      {"eksik", Alan::eksik}, {"tur", Alan::tur},     {"ttc", Alan::ttc},
      {"boyut", Alan::boyut}, {"zaman", Alan::zaman}, {"silindi", Alan::silindi}};
  for (const auto& [ad, alan] : ADLAR) {
    if (k == ad) return alan;
  }
  return Alan::bilinmeyen;
}

// Builds faces from parser events. `tek` reads one object instead of an
// array of them. Returning false stops the parse and fails the read.
class YuzOkuyucu : public nlohmann::json_sax<json> {
 public:
  explicit YuzOkuyucu(bool tek) : tek_(tek) {}

  std::vector<Yuz> yuzler;
  bool bitti = false;

  bool null() override {
    if (yokSay()) return true;
    // A null "silindi" is taken as absent; every other field must have a value.
    return derinlik_ == 2 && alan_ == Alan::silindi;
  }
  bool boolean(bool v) override {
    if (!deger()) return yokSay();
    if (alan_ == Alan::ttc) {
      yuz_.ttc = v;
      return isaretle(Alan::ttc);
    }
    if (alan_ == Alan::silindi) {
      yuz_.silindi = v;
      return true;
    }
    return false;
  }
  bool number_integer(number_integer_t v) override { return tamsayi(v); }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return yokSay();
    }
    return tamsayi(static_cast<std::int64_t>(v));
  }
  bool number_float(number_float_t v, const string_t&) override {
    if (!deger()) return yokSay();
    if (alan_ != Alan::zaman) return false;
    yuz_.zaman = v;
    return isaretle(Alan::zaman);
  }
  bool string(string_t& v) override {
    if (!deger()) return yokSay();
    std::string* hedef = metinAlani();
    if (!hedef) return false;
    *hedef = std::move(v);
    return isaretle(alan_);
  }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    if (atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen)) {
      ++atla_;
      return true;
    }
    if (derinlik_ != (tek_ ? 0 : 1)) return false;
    derinlik_ = 2;
    yuz_ = Yuz{};
    bulunan_ = 0;
    alan_ = Alan::bilinmeyen;
    return true;
  }
  bool end_object() override {
    if (atla_) {
      --atla_;
      return true;
    }
    if (derinlik_ != 2 || (bulunan_ & GEREKLI) != GEREKLI) return false;
    yuzler.push_back(std::move(yuz_));
    derinlik_ = tek_ ? 0 : 1;
    if (tek_) bitti = true;
    return true;
  }
  bool start_array(std::size_t elements) override {
    if (atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen)) {
      ++atla_;
      return true;
    }
    if (tek_ || derinlik_ != 0) return false;
    derinlik_ = 1;
    if (elements != std::size_t(-1)) yuzler.reserve(elements);
    return true;
  }
  bool end_array() override {
    if (atla_) {
      --atla_;
      return true;
    }
    if (derinlik_ != 1) return false;
    derinlik_ = 0;
    bitti = true;
    return true;
  }
  bool key(string_t& k) override {
    if (atla_) return true;
    alan_ = alanAdi(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // True when the event is the value of a known field of the current face.
  bool deger() const { return !atla_ && derinlik_ == 2 && alan_ != Alan::bilinmeyen; }

  // Values inside an unknown key's value are skipped.
  bool yokSay() const { return atla_ || (derinlik_ == 2 && alan_ == Alan::bilinmeyen); }

  bool isaretle(Alan a) {
    bulunan_ |= 1u << static_cast<int>(a);
    return true;
  }

  bool tamsayi(std::int64_t v) {
    if (!deger()) return yokSay();
    switch (alan_) {
      case Alan::id:
        yuz_.id = v;
        return isaretle(alan_);
      case Alan::boyut:
        yuz_.boyut = v;
        return isaretle(alan_);
      case Alan::zaman:
        yuz_.zaman = static_cast<double>(v);
        return isaretle(alan_);
      default:
        return false;
    }
  }

  std::string* metinAlani() {
    switch (alan_) {
      case Alan::kok: return &yuz_.kok;
      case Alan::grup: return &yuz_.grup;
      case Alan::aile: return &yuz_.aile;
      case Alan::stil: return &yuz_.stil;
      case Alan::ps: return &yuz_.ps;
      case Alan::tamAd: return &yuz_.tamAd;
      case Alan::yol: return &yuz_.yol;
      case Alan::tr: return &yuz_.tr;
      case Alan::eksik: return &yuz_.eksik;
      case Alan::tur: return &yuz_.tur;
      default: return nullptr;
    }
  }

  bool tek_;
  int derinlik_ = 0;  // 0 outside, 1 in the array, 2 in a face
  int atla_ = 0;      // nesting inside a value of an unknown key
  Alan alan_ = Alan::bilinmeyen;
  std::uint32_t bulunan_ = 0;
  Yuz yuz_;
};

bool oku(std::string_view metin, YuzOkuyucu& okuyucu) {
  bool tamam = json::sax_parse(metin.begin(), metin.end(), &okuyucu,
                               json::input_format_t::json, /*strict=*/true);
  return tamam && okuyucu.bitti;
}

}  // namespace

std::optional<std::vector<Yuz>> yuzDizisiOku(std::string_view metin) {
  YuzOkuyucu okuyucu(false);
  if (!oku(metin, okuyucu)) return std::nullopt;
  return std::move(okuyucu.yuzler);
}

std::optional<Yuz> tekYuzOku(std::string_view metin) {
  YuzOkuyucu okuyucu(true);
  if (!oku(metin, okuyucu)) return std::nullopt;
  return std::move(okuyucu.yuzler.front());
}

}  // namespace glifora
