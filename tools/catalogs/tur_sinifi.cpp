#include "tools/catalogs/tur_sinifi.hpp"

#include <map>

#include "library/kutuphane.hpp"

namespace glifora::katalog {

std::string kategori(std::string_view ham) {
  std::string s(ham);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c == '_' || c == ' ') c = '-';
  }
  return s;
}

std::string turSinifi(std::string_view kat, const platform::FontFace& yuz, const std::string& aile) {
  static const std::map<std::string, std::string, std::less<>> SINIFLAR = {
      {"sans-serif", "sans"}, {"serif", "serif"}, {"monospace", "mono"}, {"handwriting", "yazi"}};
  if (auto it = SINIFLAR.find(kategori(kat)); it != SINIFLAR.end()) return it->second;
  std::string tur = Kutuphane::tur(yuz, aile);
  // An italic face's "yazi?" waits for the family's other faces in a scan;
  // a catalog keeps one face per family, which settles it as "yazi".
  return tur == "yazi?" ? "yazi" : tur;
}

}  // namespace glifora::katalog
