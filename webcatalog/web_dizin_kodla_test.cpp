// Catalogs written from real font files, read back and drawn, against
// FreeType drawing the same lines from the font files (DrawingFont).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/path.hpp"
#include "platform/raw_inflate.hpp"
#include "platform/test_fonts.hpp"
#include "platform/vision/text_drawing.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) { return (fs::path(GLIFORA_TESTDATA) / name).string(); }

std::shared_ptr<const WebDizin> kodlaYukle(const std::vector<WebDizin::KodlanacakAile>& aileler,
                                           std::uint16_t em) {
  const auto baytlar = WebDizin::kodla(aileler, em);
  if (!baytlar) return nullptr;
  return WebDizin::yukleBaytlar(
      std::string_view(reinterpret_cast<const char*>(baytlar->data()), baytlar->size()));
}

std::u16string utf16(std::u32string_view s) {
  std::u16string out;
  for (char32_t c : s) out += char16_t(c);  // every character here is one unit
  return out;
}

std::string utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct Fark {
  int enBuyuk = 0;
  double ortalama = 0;
};

// A line drawn from the catalog and from the font file at 64 pixels per em,
// on the same baseline. The font's glyphs are placed where the catalog's
// layout puts them, so that the drawings differ only in their outlines; the
// advances are compared on their own.
Fark cizgiFarki(const std::string& dosya, std::uint16_t em, std::u32string_view metin) {
  constexpr double kBoy = 64, kPay = 20;
  const double birim = kBoy / em;  // one unit of the catalog, in pixels
  const auto dizin = kodlaYukle({{"Aile", "sans-serif", 400, {dosya}, 0}}, em);
  const auto font = platform::DrawingFont::open(dosya, "", kBoy);
  EXPECT_TRUE(dizin && font) << dosya;
  if (!dizin || !font) return {255, 255};
  EXPECT_NEAR(dizin->asc(0, kBoy), font->ascent(), 0.5 * birim);
  EXPECT_NEAR(dizin->des(0, kBoy), font->descent(), 0.5 * birim);
  const double taban = kPay + font->descent();
  const int yukseklik = int(font->ascent() + font->descent() + 2 * kPay);

  const std::vector<platform::DrawingFont::Glyph> glifler = font->glyphs(utf16(metin));
  const WebDizin::Yerlesim yer = dizin->yerlesim(0, utf8(metin), kBoy);
  EXPECT_EQ(yer.eksik, 0);
  EXPECT_EQ(yer.konum.size(), glifler.size());
  std::vector<platform::DrawingFont::Placed> yerler;
  double x = 0;
  for (std::size_t i = 0; i < glifler.size() && i < yer.konum.size(); ++i) {
    EXPECT_NE(glifler[i].id, 0u) << dosya;
    EXPECT_NEAR(yer.konum[i].x, x, (i + 1) * 0.5 * birim) << dosya << " letter " << i;
    yerler.push_back({glifler[i].data, kPay + yer.konum[i].x, taban});
    x += glifler[i].advance;
  }
  EXPECT_NEAR(yer.genislik, x, metin.size() * 0.5 * birim);
  const WebDizin::MetinYolu yol = dizin->metinYolu(0, utf8(metin), kBoy, kPay, taban);
  EXPECT_EQ(yol.genislik, yer.genislik);
  const int genislik = int(yer.genislik + 2 * kPay);

  std::vector<std::uint8_t> beklenen(std::size_t(genislik) * yukseklik, 255);
  font->draw(yerler, genislik, yukseklik, beklenen.data());
  const std::vector<std::uint8_t> cizim = platform::fillGrey(yol.yol, genislik, yukseklik);
  Fark f;
  long toplam = 0, murekkep = 0;
  for (std::size_t i = 0; i < cizim.size(); ++i) {
    const int d = std::abs(int(cizim[i]) - int(beklenen[i]));
    f.enBuyuk = std::max(f.enBuyuk, d);
    toplam += d;
    murekkep += beklenen[i] < 128;
  }
  EXPECT_GT(murekkep, 100) << dosya;  // something was drawn
  f.ortalama = double(toplam) / double(cizim.size());
  return f;
}

// Catalog points are whole units of the catalog's em, and the implied
// on-curve points between two quadratic controls of a TrueType outline fall
// on half units: each point may move by half a unit, 0.5/1000 em = 0.032
// pixels at 64 pixels, which changes an edge pixel by up to 0.032 × 255 ≈ 8
// grey levels. Both drawings are in FreeType's 26.6 pixels, rounded once per
// point here and once for the outline and once for the origin in
// DrawingFont: up to 2/64 pixels more, another 8 levels. Where edges meet
// (the two sides of a thin stroke, a corner) the shifts add up. The bounds
// leave room for that: a wrong scale, a lost contour, a wrong winding or a
// shifted letter changes whole pixels (differences near 255); shifted edges
// all along the line raise the mean.
TEST(WebDizinKodla, CatalogLinesDrawLikeTheFontFiles) {
  struct Durum {
    std::string dosya;
    std::uint16_t em;
    std::u32string metin;
  };
  const std::string dejavu = platform::systemFontFile("DejaVu Sans");
  std::vector<Durum> durumlar = {
      {fixture("fonts/tam.ttf"), 1000, U"AHIOaloxÇÖÜçöüĞğİıŞş"},  // quadratic, em of the font
      {fixture("fonts/kubik.otf"), 1000, U"IOoIO"},              // cubic (CFF)
      {fixture("fonts/tam.ttf"), 777, U"AHIOaloxÇÖÜçöüĞğİıŞş"},   // units rounded
  };
  if (!dejavu.empty()) {
    durumlar.push_back({dejavu, 2048, U"Hamburgefonstiv ĞŞİ ığ 0123 &?€₺"});
    durumlar.push_back({dejavu, 1000, U"Hamburgefonstiv ĞŞİ ığ 0123 &?€₺"});
  }
  for (const Durum& d : durumlar) {
    const Fark f = cizgiFarki(d.dosya, d.em, d.metin);
    EXPECT_LE(f.enBuyuk, 32) << d.dosya << " em " << d.em;
    EXPECT_LE(f.ortalama, 0.5) << d.dosya << " em " << d.em;
    std::printf("%s em %d: largest difference %d, mean %.4f\n", d.dosya.c_str(), d.em, f.enBuyuk,
                f.ortalama);
  }
}

std::string ham(const std::vector<WebDizin::KodlanacakAile>& aileler, std::uint16_t em) {
  const auto dizin = kodlaYukle(aileler, em);
  return dizin ? std::string(dizin->ham()) : std::string();
}

// The bytes of one glyph's outline, from its offset to the end byte.
std::string_view anahat(const WebDizin& d, std::size_t aile, char32_t harf) {
  const std::size_t bas = std::size_t(d.fontlar()[aile].ofs[std::size_t(d.harfNo().at(harf))]);
  return d.ham().substr(bas, d.ham().find('\x05', bas) + 1 - bas);
}

// A web font served as unicode-range subsets (here a WOFF2 and a WOFF file)
// makes the same catalog as the whole font: each character comes from the
// first file that maps it, the metrics from the first file. The category and
// weight are written as given, the name cut to 255 bytes.
TEST(WebDizinKodla, SubsetFilesMakeOneFamily) {
  const std::string tam = fixture("fonts/tam.ttf");
  const std::string latin = fixture("webcatalog/tam-latin.woff2");
  const std::string ek = fixture("webcatalog/tam-ext.woff");
  const std::string butun = ham({{"Tam", "serif", 700, {tam}, 0}}, 1000);
  ASSERT_FALSE(butun.empty());
  EXPECT_EQ(ham({{"Tam", "serif", 700, {latin, ek}, 0}}, 1000), butun);

  // Each character from the first file that maps it: kubik.otf's O is not
  // used where the subset maps O, and what only the later file maps comes
  // from it.
  const std::string kubik = fixture("fonts/kubik.otf");
  const std::string uzun(300, 'a');
  const auto d = kodlaYukle({{"Tam", "serif", 700, {tam}, 0},
                             {uzun, "", 1, {ek, kubik}, 0},
                             {"Kubik", "display", 300, {kubik}, 0}},
                            1000);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->fontlar().size(), 3u);
  const WebDizin::Font& karma = d->fontlar()[1];
  EXPECT_EQ(karma.aile, std::string(255, 'a'));
  EXPECT_EQ(karma.agirlik, 1);
  EXPECT_EQ(karma.asc, 900);
  EXPECT_EQ(karma.des, 200);
  EXPECT_EQ(anahat(*d, 1, U'Ö'), anahat(*d, 0, U'Ö'));
  EXPECT_EQ(anahat(*d, 1, U'O'), anahat(*d, 2, U'O'));
  EXPECT_EQ(karma.ilerleme[std::size_t(d->harfNo().at(U'A'))], WebDizin::GLIFSIZ);
  EXPECT_EQ(d->fontlar()[2].tur, "display");
  EXPECT_EQ(d->harfler(), WebDizin::HARFLER());
  EXPECT_EQ(d->em(), 1000);

  // A family whose files cannot all be read makes no catalog.
  for (const std::vector<std::string>& dosyalar :
       {std::vector<std::string>{}, {tam, fixture("fonts/font-degil.ttf")},
        {fixture("fonts/yok.ttf")}, {fixture("fonts/bitmap.bdf")}}) {
    EXPECT_FALSE(WebDizin::kodla({{"Tam", "", 400, {tam}, 0}, {"X", "", 400, dosyalar, 0}}, 1000));
  }
  EXPECT_FALSE(WebDizin::kodla({{"Tam", "", 400, {tam}, 5}}, 1000));  // no such face
}

}  // namespace
}  // namespace glifora
