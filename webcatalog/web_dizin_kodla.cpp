// Writing a catalog from font files. The numbers in a catalog arise here:
// everything is measured at size em (so one unit of the file is one font unit
// at that em) and rounded half away from zero; outlines are written element by
// element as a drawing path lists them, each point as the delta from the
// point written before it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/font_file.hpp"
#include "platform/raw_deflate.hpp"
#include "webcatalog/web_dizin.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {

namespace {

using namespace web_dizin_baytlari;

constexpr std::size_t kEnUzunMetin = 255;
constexpr double kEnBuyukIlerleme = 65534;

enum Komut : char { TASI = 0, CIZGI = 1, IKINCI = 2, UCUNCU = 3, KAPAT = 4, SON = 5 };

void metinYaz(std::string& out, std::string_view metin) {
  const std::string_view kesik = metin.substr(0, kEnUzunMetin);
  out += char(kesik.size());
  out += kesik;
}

// Halves away from zero; a value beyond 64 bits (a broken font) becomes 0.
std::int64_t yuvarla(double v) {
  const double r = std::round(v);
  if (!(std::abs(r) < 9.2e18)) return 0;
  return std::int64_t(r);
}

std::string anahat(const std::vector<platform::PathElement>& ogeler) {
  std::string out;
  std::int64_t x = 0, y = 0;
  auto nokta = [&](platform::Point p) {
    const std::int64_t nx = yuvarla(p.x), ny = yuvarla(p.y);
    zigzagYaz(out, std::int64_t(std::uint64_t(nx) - std::uint64_t(x)));
    zigzagYaz(out, std::int64_t(std::uint64_t(ny) - std::uint64_t(y)));
    x = nx;
    y = ny;
  };
  using Tur = platform::PathElement::Kind;
  for (const platform::PathElement& o : ogeler) {
    const int noktalar = o.kind == Tur::move || o.kind == Tur::line ? 1
                         : o.kind == Tur::quadratic                 ? 2
                         : o.kind == Tur::cubic                     ? 3
                                                                    : 0;
    out += o.kind == Tur::move        ? TASI
           : o.kind == Tur::line      ? CIZGI
           : o.kind == Tur::quadratic ? IKINCI
           : o.kind == Tur::cubic     ? UCUNCU
                                      : KAPAT;
    for (int i = 0; i < noktalar; ++i) nokta(o.points[std::size_t(i)]);
  }
  out += SON;
  return out;
}

// One family's record; nothing when one of its files cannot be read.
std::optional<std::string> aileKaydi(const WebDizin::KodlanacakAile& aile, std::uint16_t em) {
  std::vector<platform::FontFace> yuzler;
  for (const std::string& dosya : aile.dosyalar) {
    std::optional<platform::FontFace> yuz = platform::FontFace::open(dosya, long(aile.yuzNo), em);
    if (!yuz) return std::nullopt;
    yuzler.push_back(std::move(*yuz));
  }
  if (yuzler.empty()) return std::nullopt;
  std::string out;
  metinYaz(out, aile.aile);
  metinYaz(out, aile.tur);
  u16Yaz(out, aile.agirlik);
  // The low 16 bits, as the file keeps them.
  u16Yaz(out, std::uint16_t(std::uint64_t(yuvarla(yuzler.front().ascent())) & 0xFFFF));
  u16Yaz(out, std::uint16_t(std::uint64_t(yuvarla(yuzler.front().descent())) & 0xFFFF));
  for (std::uint32_t harf : WebDizin::HARFLER()) {
    std::optional<platform::GlyphPath> glif;
    // Only characters of one UTF-16 unit; each from the first file that maps it.
    for (std::size_t i = 0; harf <= 0xFFFF && i < yuzler.size(); ++i) {
      const std::uint32_t no = yuzler[i].glyphIndex(harf);
      if (no == 0) continue;
      // A glyph FreeType cannot load is drawn by nobody: the character has none.
      glif = yuzler[i].glyphPath(no);
      break;
    }
    if (!glif) {
      u16Yaz(out, WebDizin::GLIFSIZ);
      leb128Yaz(out, 0);
      continue;
    }
    const double ilerleme = std::round(glif->advance);
    u16Yaz(out, std::uint16_t(std::isfinite(ilerleme) ? std::clamp(ilerleme, 0.0, kEnBuyukIlerleme)
                                                      : 0.0));
    const std::string cizim = anahat(glif->elements);
    leb128Yaz(out, cizim.size());
    out += cizim;
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WebDizin::kodla(const std::vector<KodlanacakAile>& aileler,
                                                         std::uint16_t em) {
  if (em == 0 || aileler.size() > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  std::string ham = "GLWD";
  ham += char(1);
  u16Yaz(ham, em);
  u16Yaz(ham, std::uint16_t(HARFLER().size()));
  for (std::uint32_t harf : HARFLER()) u32Yaz(ham, harf);
  u16Yaz(ham, std::uint16_t(aileler.size()));
  for (const KodlanacakAile& aile : aileler) {
    std::optional<std::string> kayit = aileKaydi(aile, em);
    if (!kayit) return std::nullopt;
    ham += *kayit;
  }
  return platform::rawDeflate(ham);
}

}  // namespace glifora
