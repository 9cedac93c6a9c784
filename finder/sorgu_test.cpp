#include <gtest/gtest.h>

#include <algorithm>

#include "finder/bufont.hpp"
#include "finder/test_gorsel.hpp"
#include "finder/yazi.hpp"

namespace glifora {
namespace {

using test::beyaz;
using test::boya;
using test::resim;
using test::satir;

void ikiDuzeyli(const BuFont::Sorgu& s) {
  EXPECT_LE(s.g.h, 400);
  EXPECT_TRUE(std::all_of(s.g.p.begin(), s.g.p.end(), [](std::uint8_t v) { return v == 0 || v == 255; }));
  EXPECT_EQ(BuFont::kutu(s.g), s.k);
}

BuFont::Sorgu oku(const std::string& ad) {
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(resim(ad));
  EXPECT_TRUE(g) << ad;
  if (!g) return {};
  const std::optional<BuFont::Sorgu> s = BuFont::sorgu(*g);
  EXPECT_TRUE(s) << ad;
  return s.value_or(BuFont::Sorgu{});
}

TEST(Sorgu, ReadsARenderedLine) {
  const BuFont::Sorgu s = oku("satir.png");
  EXPECT_EQ(s.metin, "Hamburgefonts");
  ASSERT_FALSE(s.adaylar.empty());
  EXPECT_LE(s.adaylar.size(), 3u);
  EXPECT_EQ(s.adaylar.front(), s.metin);
  ikiDuzeyli(s);
}

TEST(Sorgu, LightOnDarkAndLeaningLines) {
  const BuFont::Sorgu duz = oku("satir.png");
  const BuFont::Sorgu koyu = oku("satir-koyu.png");
  EXPECT_EQ(koyu.metin, "Hamburgefonts");
  ikiDuzeyli(koyu);
  // Black ink on white: the ground (the top row) is white, ink is the minority.
  EXPECT_EQ(koyu.g.p.front(), 255);
  EXPECT_LT(std::count(koyu.g.p.begin(), koyu.g.p.end(), 0), std::int64_t(koyu.g.p.size() / 3));
  // An 8° lean is straightened: the ink box has the upright line's shape.
  const BuFont::Sorgu egik = oku("satir-egik.png");
  ikiDuzeyli(egik);
  const double oran = double(duz.k.w) / double(duz.k.h);
  EXPECT_NEAR(double(egik.k.w) / double(egik.k.h), oran, oran * 0.1);
}

TEST(Sorgu, ReadsTightCrops) {
  for (const auto& [ad, metin] : {std::pair{"sikisik.png", "Defter"},
                                   std::pair{"sikisik-kucuk.png", "Glifora"},
                                   std::pair{"sikisik-koyu.png", "Hamburgefonts"},
                                   std::pair{"sikisik-harf.png", "W"}}) {
    const BuFont::Sorgu s = oku(ad);
    EXPECT_EQ(s.metin, metin) << ad;
    ikiDuzeyli(s);
  }
}

TEST(Sorgu, SmallAndPoorPicturesAreRead) {
  // Lettering 8 pixels high in a wide picture, found only when the picture
  // is read enlarged; a dim, grainy, unevenly lit photo, read only after
  // thresholding against the neighbourhood.
  for (const auto& [ad, metin] : {std::pair{"kucuk-bulanik.jpg", "Hamburgefonts kalem"},
                                   std::pair{"golgeli.jpg", "Hamburgefonts"}}) {
    const BuFont::Sorgu s = oku(ad);
    EXPECT_EQ(s.metin, metin) << ad;
    ikiDuzeyli(s);
  }
}

TEST(Sorgu, HeavyLetteringIsRead) {
  // Counters closed and letters all but touching: read only with the
  // strokes thinned.
  const BuFont::Sorgu s = oku("kalin.png");
  EXPECT_EQ(s.metin, "İNDİRİM");
  ikiDuzeyli(s);
}

// Levenshtein distance over the letters (spaces aside).
std::size_t uzaklik(const std::string& a, const std::string& b) {
  const std::vector<std::string> x = yazi::harfler(a), y = yazi::harfler(b);
  std::vector<std::size_t> satir(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) satir[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t capraz = satir[0];
    satir[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t ust = satir[j];
      satir[j] = std::min({satir[j] + 1, satir[j - 1] + 1, capraz + (x[i - 1] != y[j - 1])});
      capraz = ust;
    }
  }
  return satir[y.size()];
}

TEST(Sorgu, HardLetteringIsRead) {
  // Faces of the font corpus drawn by ImageMagick: a web page's heading,
  // heavy or script, on a coloured ground above small print (the page
  // layout drops such a heading); heavy letters set tight (read as
  // "D w an an" as they are); very large thin, heavy and script letters.
  // Each is read as its text within a few edits (accents, script letters);
  // the plain ones are trusted, the script less so.
  struct Durum {
    const char* ad;
    const char* metin;
    std::size_t fark;
    double enAzGuven;
  };
  for (const Durum& d : {Durum{"sayfa-baslik.png", "Doğum günü", 0, 0.7},
                         Durum{"sayfa-el-yazisi.png", "Hamburgefonts", 2, 0},
                         Durum{"kalin-sik.png", "Doğum günü", 3, 0.7},
                         Durum{"buyuk-ince.png", "SALE", 0, 0.7},
                         Durum{"buyuk-kalin.png", "İNDİRİM", 3, 0.7},
                         Durum{"buyuk-el-yazisi.png", "Kalem ve defter", 4, 0}}) {
    const BuFont::Sorgu s = oku(d.ad);
    EXPECT_LE(uzaklik(s.metin, d.metin), d.fark) << d.ad << ": " << s.metin;
    EXPECT_GE(s.okumaGuveni, d.enAzGuven) << d.ad << ": " << s.metin;
    ikiDuzeyli(s);
  }
}

TEST(Sorgu, UnevenLightLeavesOnlyTheLetters) {
  // The light falls off to half across the line: the letters' strokes stay
  // thin, the darker end's ground does not turn into ink. Drawn clean, the
  // letters cover about a fifth of their box.
  const BuFont::Sorgu s = oku("golgeli.jpg");
  std::int64_t murekkep = 0;
  for (std::int64_t y = s.k.y; y < s.k.y + s.k.h; ++y) {
    for (std::int64_t x = s.k.x; x < s.k.x + s.k.w; ++x) murekkep += s.g.p[y * s.g.w + x] == 0;
  }
  EXPECT_LT(double(murekkep) / double(s.k.w * s.k.h), 0.35);
  EXPECT_LT(double(s.k.w) / double(s.k.h), 8.0);
}

TEST(Sorgu, LineSeenAtAnAngleIsRectified) {
  // The right end of the capitals is drawn 20 % lower than the left; once
  // rectified, the first and the last letter are equally high.
  const BuFont::Sorgu s = oku("satir-acili.png");
  EXPECT_EQ(s.metin, "KALEM DEFTER");
  ikiDuzeyli(s);
  const std::vector<BuFont::Kutu> harfler = BuFont::harfKutulari(s.g, s.k);
  ASSERT_GE(harfler.size(), 2u);
  const double ilk = double(harfler.front().h), son = double(harfler.back().h);
  EXPECT_NEAR(son / ilk, 1.0, 0.06) << ilk << " " << son;
}

TEST(Sorgu, TallestLineWins) {
  EXPECT_EQ(oku("iki-satir.png").metin, "Kalem Defter");
}

TEST(Sorgu, NoTextGivesNothing) {
  // A smooth gradient, and a solid bar (which the recogniser reads as
  // letters when told that there is a line).
  for (const char* ad : {"yazisiz.png", "kutu.png"}) {
    const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(resim(ad));
    ASSERT_TRUE(g);
    EXPECT_FALSE(BuFont::sorgu(*g)) << ad;
    EXPECT_FALSE(BuFont::sorgu(*g, {})) << ad;
  }
}

// A 400 × 200 picture with three bars: one 40 high at the left, one 40 high
// in the middle, one 60 high at the right.
BuFont::Gorsel ucCubuk() {
  BuFont::Gri g = beyaz(400, 200);
  boya(g, 10, 20, 100, 40);
  boya(g, 150, 20, 100, 40);
  boya(g, 290, 20, 100, 60);
  return test::gorsel(g);
}

TEST(Sorgu, LineChoice) {
  const BuFont::Gorsel g = ucCubuk();
  const auto sol = satir(400, 200, 10, 20, 100, 40, {"ab"});
  const auto orta = satir(400, 200, 150, 20, 100, 40, {"abc"});
  const auto sag = satir(400, 200, 290, 20, 100, 60, {"a b"});
  // Lines with at most two letters or digits give way to those with more,
  // however tall.
  EXPECT_EQ(BuFont::sorgu(g, {sag, orta})->metin, "abc");
  // When no line has more than two, the tallest of all wins; of equally tall
  // lines the first.
  EXPECT_EQ(BuFont::sorgu(g, {sol, sag})->metin, "a b");
  const auto orta2 = satir(400, 200, 150, 20, 100, 40, {"xyz"});
  EXPECT_EQ(BuFont::sorgu(g, {orta, orta2})->metin, "abc");
  EXPECT_EQ(BuFont::sorgu(g, {orta2, orta})->metin, "xyz");
  // Readings are trimmed of spaces and tabs and kept to three.
  const auto okumalar = satir(400, 200, 150, 20, 100, 40, {" abc\t", "abd ", "abe", "abf"});
  const BuFont::Sorgu s = *BuFont::sorgu(g, {okumalar});
  EXPECT_EQ(s.metin, "abc");
  EXPECT_EQ(s.adaylar, (std::vector<std::string>{"abc", "abd", "abe"}));
  // The recogniser's trust in the chosen line goes with the query.
  auto kuskulu = orta;
  kuskulu.confidence = 0.3;
  EXPECT_DOUBLE_EQ(BuFont::sorgu(g, {sol, kuskulu})->okumaGuveni, 0.3);
  // A line without a reading, or reading only as white space, is no line:
  // alone it gives nothing, and it never wins over a line with text.
  EXPECT_FALSE(BuFont::sorgu(g, {satir(400, 200, 150, 20, 100, 40, {})}));
  const auto bos = satir(400, 200, 290, 20, 100, 60, {" \t ", "  "});
  EXPECT_FALSE(BuFont::sorgu(g, {bos}));
  EXPECT_EQ(BuFont::sorgu(g, {bos, sol})->metin, "ab");
}

TEST(Sorgu, UprightCutUpTo1point5Degrees) {
  BuFont::Gri g = beyaz(400, 200);
  boya(g, 100, 80, 200, 40);
  const BuFont::Gorsel resimG = test::gorsel(g);
  // Up to 1.5°: the upright box of the turned line, widened by 8 pixels of
  // padding; beyond: the turned rectangle itself, straightened, 40 + 16 high.
  const BuFont::Sorgu dik = *BuFont::sorgu(resimG, {satir(400, 200, 100, 80, 200, 40, {"abc"}, 1.5)});
  const BuFont::Sorgu duz = *BuFont::sorgu(resimG, {satir(400, 200, 100, 80, 200, 40, {"abc"}, 2.0)});
  EXPECT_GE(dik.g.h, 61);
  EXPECT_NEAR(double(duz.g.h), 56, 1);
  EXPECT_NEAR(double(duz.g.w), 216, 1);
}

TEST(Sorgu, WorkingSizeAtMost400High) {
  BuFont::Gri g = beyaz(300, 800);
  boya(g, 50, 100, 200, 600);
  const BuFont::Sorgu buyuk = *BuFont::sorgu(test::gorsel(g), {satir(300, 800, 0, 0, 300, 800, {"abc"})});
  EXPECT_EQ(buyuk.g.h, 400);
  EXPECT_EQ(buyuk.g.w, 150);
  EXPECT_EQ(buyuk.k, (BuFont::Kutu{25, 50, 100, 300}));
  BuFont::Gri k = beyaz(300, 100);
  boya(k, 50, 30, 200, 40);
  const BuFont::Sorgu kucuk = *BuFont::sorgu(test::gorsel(k), {satir(300, 100, 0, 0, 300, 100, {"abc"})});
  EXPECT_EQ(kucuk.g.h, 100);
  EXPECT_EQ(kucuk.g.w, 300);
}

TEST(Sorgu, LightInkOnDarkGroundComesOutBlack) {
  BuFont::Gri g = beyaz(200, 100);
  boya(g, 50, 30, 100, 40);
  // Ink light (230) on a dark ground (20).
  const BuFont::Sorgu s =
      *BuFont::sorgu(test::gorsel(g, 230, 20), {satir(200, 100, 50, 30, 100, 40, {"abc"})});
  EXPECT_EQ(s.g.p.front(), 255);
  EXPECT_EQ(s.k.w, 100);
  EXPECT_EQ(s.k.h, 40);
}

TEST(ParcaSuz, BandAndSpecks) {
  BuFont::Gri g = beyaz(100, 40);
  boya(g, 10, 10, 20, 20);  // a letter in the band [10, 30): 400 pixels
  boya(g, 40, 0, 5, 8);     // wholly above the band
  boya(g, 50, 5, 5, 10);    // rows 5..14: half in the band, middle row 9 above it
  boya(g, 60, 8, 5, 10);    // rows 8..17: mostly in, middle row 12 in
  boya(g, 70, 20, 1, 1);    // 1 pixel: 200 · 1 < 400
  boya(g, 80, 20, 1, 2);    // 2 pixels: 200 · 2 ≥ 400
  const BuFont::Gri temiz = BuFont::parcaSuz(g, 10, 30);
  auto kaldi = [&](std::int64_t x, std::int64_t y) { return temiz.p[y * temiz.w + x] == 0; };
  EXPECT_TRUE(kaldi(15, 15));
  EXPECT_FALSE(kaldi(40, 0));
  EXPECT_FALSE(kaldi(50, 10));
  EXPECT_TRUE(kaldi(60, 10));
  EXPECT_FALSE(kaldi(70, 20));
  EXPECT_TRUE(kaldi(80, 20));
}

TEST(Varyantlar, TurkishCaseAndCanonicalDuplicates) {
  BuFont::Sorgu s;
  s.metin = "Işık";
  s.adaylar = {"Işık", "Işık", "Işık"};
  EXPECT_EQ(BuFont::varyantlar(s), (std::vector<std::string>{"Işık", "IŞIK", "ışık", "İşık"}));
  // "é" precomposed and decomposed are one spelling.
  s.metin = "caf\xC3\xA9";
  s.adaylar = {"cafe\xCC\x81"};
  const std::vector<std::string> v = BuFont::varyantlar(s);
  EXPECT_EQ(v, (std::vector<std::string>{"caf\xC3\xA9", "CAF\xC3\x89", "Caf\xC3\xA9"}));
  s.metin = "";
  s.adaylar = {};
  EXPECT_TRUE(BuFont::varyantlar(s).empty());
}

TEST(SikiPng, CropAroundTheBox) {
  BuFont::Sorgu s;
  s.g = beyaz(100, 60);
  boya(s.g, 0, 10, 30, 36);
  s.k = {0, 10, 30, 36};  // touches the left edge; margin 36 / 12 = 3
  const std::optional<BuFont::Png> png = BuFont::sikiPng(s);
  ASSERT_TRUE(png);
  test::GeciciEv ev;
  test::dosyaYaz(ev.kok() / "siki.png", std::string(png->begin(), png->end()));
  const std::optional<BuFont::Gorsel> geri = BuFont::gorselOku((ev.kok() / "siki.png").string());
  ASSERT_TRUE(geri);
  EXPECT_EQ(geri->width, 33);
  EXPECT_EQ(geri->height, 42);
  EXPECT_EQ(geri->rgba[0], 255);                 // the margin above the ink
  EXPECT_EQ(geri->rgba[(3 * 33 + 0) * 4], 0);  // column 0 is the ink's first
}

}  // namespace
}  // namespace glifora
