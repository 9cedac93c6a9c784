// Embedding prototypes of a catalog's families as they ship beside the
// catalog: the families never change between releases, so a fresh home need
// not compute them before its first search.
//
// The file: "GAP1", the family count and the vector length (32-bit little
// endian), a 64-bit FNV-1a fingerprint of the families' cache keys (so a file
// made for another catalog is never read as this one's), one byte per family
// (1 when it has a prototype), then each present prototype as half floats.
#include <cstdlib>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "platform/mapped_file.hpp"
#include "platform/regular_file.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {

namespace {

constexpr std::uint32_t kBoyut = 128;
constexpr std::string_view kImza = "GAP1";
constexpr std::size_t kBaslik = 4 + 4 + 4 + 8;

std::uint64_t parmakIzi(const std::vector<std::string>& anahtarlar) {
  std::uint64_t h = 14695981039346656037ull;
  for (const std::string& a : anahtarlar) {
    for (const char c : a + "\n") {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
  }
  return h;
}

std::uint64_t oku(std::string_view b, std::size_t i, int bayt) {
  std::uint64_t x = 0;
  for (int k = 0; k < bayt; ++k) x |= std::uint64_t(static_cast<unsigned char>(b[i + std::size_t(k)])) << (8 * k);
  return x;
}

void yaz(std::string& b, std::uint64_t x, int bayt) {
  for (int k = 0; k < bayt; ++k) b += char((x >> (8 * k)) & 0xFF);
}

}  // namespace

std::string BuFont::dizinAnahtari(const WebDizin& dizin, const std::string& onek, std::size_t i) {
  const WebDizin::Font& f = dizin.fontlar()[i];
  return onek + "|" + std::to_string(i) + "|" + f.aile + "|" + std::to_string(f.agirlik);
}

std::vector<std::optional<BuFont::Vektor>> BuFont::dizinPrototipHesapla(
    const WebDizin& dizin, const std::vector<std::size_t>& aileler) {
  return FontAg::shared().prototipler(aileler.size(), [&](std::size_t j, const std::string& metin) {
    return agCizimi(atlasCiz(dizin, aileler[j], metin));
  });
}

bool BuFont::hazirPrototipYaz(const std::string& yol, const std::vector<std::string>& anahtarlar,
                              const std::vector<std::optional<Vektor>>& liste) {
  if (liste.size() != anahtarlar.size()) return false;
  std::string b(kImza);
  yaz(b, liste.size(), 4);
  yaz(b, kBoyut, 4);
  yaz(b, parmakIzi(anahtarlar), 8);
  for (const auto& v : liste) b += char(v && v->size() == kBoyut ? 1 : 0);
  for (const auto& v : liste) {
    if (!v || v->size() != kBoyut) continue;
    for (const float x : *v) yaz(b, yarimYap(x), 2);
  }
  return platform::writeFileAtomically(yol, b);
}

std::optional<std::vector<std::optional<BuFont::Vektor>>> BuFont::hazirPrototipOku(
    const std::string& yol, const std::vector<std::string>& anahtarlar) {
  // Prototypes of the shipped network only: another network has other vectors.
  if (const char* model = std::getenv("FONTAG_MODEL"); model && *model) return std::nullopt;
  const std::optional<platform::MappedFile> dosya = platform::MappedFile::open(yol, true);
  if (!dosya) return std::nullopt;
  const std::string_view b = dosya->bytes();
  const std::size_t n = anahtarlar.size();
  if (b.size() < kBaslik + n || b.substr(0, 4) != kImza || oku(b, 4, 4) != n ||
      oku(b, 8, 4) != kBoyut || oku(b, 12, 8) != parmakIzi(anahtarlar)) {
    return std::nullopt;
  }
  std::size_t var = 0;
  for (std::size_t i = 0; i < n; ++i) var += b[kBaslik + i] == 1;
  if (b.size() != kBaslik + n + var * kBoyut * 2) return std::nullopt;
  std::vector<std::optional<Vektor>> liste(n);
  std::size_t at = kBaslik + n;
  for (std::size_t i = 0; i < n; ++i) {
    if (b[kBaslik + i] != 1) continue;
    Vektor v(kBoyut);
    for (float& x : v) {
      x = yarim(std::uint16_t(oku(b, at, 2)));
      at += 2;
    }
    liste[i] = std::move(v);
  }
  return liste;
}

}  // namespace glifora
