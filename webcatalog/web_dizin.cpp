#include "webcatalog/web_dizin.hpp"

namespace glifora {

const std::vector<std::uint32_t>& WebDizin::HARFLER() {
  static const std::vector<std::uint32_t> harfler = [] {
    const std::u32string metin =
        U" ABC\u00C7DEFG\u011EHI\u0130JKLMNO\u00D6PQRS\u015ETU\u00DCVWXYZ"
        U"abc\u00E7defg\u011Fh\u0131ijklmno\u00F6pqrs\u015Ftu\u00FCvwxyz"
        U"0123456789&.,!?'\u2019\"-\u2013:;()/+@#%$\u20AC\u20BA*";
    return std::vector<std::uint32_t>(metin.begin(), metin.end());
  }();
  return harfler;
}

std::shared_ptr<const WebDizin> WebDizin::yukle(const std::filesystem::path&) { return nullptr; }
std::shared_ptr<const WebDizin> WebDizin::yukleBaytlar(std::string_view) { return nullptr; }
std::shared_ptr<const WebDizin> WebDizin::cozBaytlar(std::string) { return nullptr; }
std::optional<std::vector<std::uint8_t>> WebDizin::kodla(const std::vector<KodlanacakAile>&,
                                                         std::uint16_t) {
  return std::nullopt;
}

void WebDizin::harfYolu(std::size_t, std::size_t, platform::Path&, double, double, double) const {}
WebDizin::Yerlesim WebDizin::yerlesim(std::size_t, std::string_view, double) const { return {}; }
WebDizin::MetinYolu WebDizin::metinYolu(std::size_t, std::string_view, double, double,
                                        double) const {
  return {};
}
double WebDizin::asc(std::size_t, double) const { return 0; }
double WebDizin::des(std::size_t, double) const { return 0; }

}  // namespace glifora
