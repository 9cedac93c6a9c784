// Writing a catalog from font files. The numbers in a catalog arise here:
// everything is measured at size em (so one unit of the file is one font unit
// at that em) and rounded half away from zero; outlines are written element by
// element as a drawing path lists them, each point as the delta from the
// point written before it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/font_file.hpp"
#include "platform/parallel.hpp"
#include "platform/raw_deflate.hpp"
#include "webcatalog/web_dizin.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {

namespace {

using namespace web_dizin_baytlari;

constexpr std::size_t kEnUzunMetin = 255;
constexpr double kEnBuyukIlerleme = 65534;

// IKINCI_ORTADA: a quadratic whose end, not written, is the midpoint of its
// control point and the next quadratic's (as TrueType leaves it out).
enum Komut : char { TASI = 0, CIZGI = 1, IKINCI = 2, UCUNCU = 3, KAPAT = 4, SON = 5, IKINCI_ORTADA = 6 };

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
  // The end of quadratic `i` lies half way between its control point and the
  // next quadratic's, to within half a unit once all three are rounded.
  auto ortada = [&](std::size_t i) {
    if (i + 1 >= ogeler.size() || ogeler[i].kind != Tur::quadratic || ogeler[i + 1].kind != Tur::quadratic)
      return false;
    const platform::Point& c1 = ogeler[i].points[0];
    const platform::Point& e = ogeler[i].points[1];
    const platform::Point& c2 = ogeler[i + 1].points[0];
    return std::abs(2 * yuvarla(e.x) - yuvarla(c1.x) - yuvarla(c2.x)) <= 1 &&
           std::abs(2 * yuvarla(e.y) - yuvarla(c1.y) - yuvarla(c2.y)) <= 1;
  };
  for (std::size_t i = 0; i < ogeler.size(); ++i) {
    const platform::PathElement& o = ogeler[i];
    const bool orta = ortada(i);
    const int noktalar = o.kind == Tur::move || o.kind == Tur::line ? 1
                         : o.kind == Tur::quadratic                 ? (orta ? 1 : 2)
                         : o.kind == Tur::cubic                     ? 3
                                                                    : 0;
    out += o.kind == Tur::move        ? TASI
           : o.kind == Tur::line      ? CIZGI
           : o.kind == Tur::quadratic ? (orta ? IKINCI_ORTADA : IKINCI)
           : o.kind == Tur::cubic     ? UCUNCU
                                      : KAPAT;
    for (int k = 0; k < noktalar; ++k) nokta(o.points[std::size_t(k)]);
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
  out += char(aile.italik ? 1 : 0);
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
  std::string ham;
  u16Yaz(ham, em);
  u16Yaz(ham, std::uint16_t(HARFLER().size()));
  for (std::uint32_t harf : HARFLER()) u32Yaz(ham, harf);
  u16Yaz(ham, std::uint16_t(aileler.size()));
  for (const KodlanacakAile& aile : aileler) {
    std::optional<std::string> kayit = aileKaydi(aile, em);
    if (!kayit) return std::nullopt;
    ham += *kayit;
  }
  return dosyaYap(ham);
}

std::optional<std::vector<std::uint8_t>> WebDizin::dosyaYap(std::string_view ham, std::size_t parca) {
  parca = std::clamp<std::size_t>(parca, 1, std::size_t(1) << 30);
  const std::size_t s = std::max<std::size_t>((ham.size() + parca - 1) / parca, 1);
  if (s > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  std::vector<std::optional<std::vector<std::uint8_t>>> akislar(s);
  platform::parallelFor(s, [&](std::size_t i) { akislar[i] = platform::rawDeflate(ham.substr(i * parca, parca)); });
  std::string out = "GLWD";
  out += char(SURUM);
  u16Yaz(out, std::uint16_t(s));
  for (std::size_t i = 0; i < s; ++i) {
    if (!akislar[i]) return std::nullopt;
    u32Yaz(out, std::uint32_t(ham.substr(std::min(ham.size(), i * parca), parca).size()));
    u32Yaz(out, std::uint32_t(akislar[i]->size()));
  }
  for (const auto& a : akislar) out.append(a->begin(), a->end());
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace glifora
