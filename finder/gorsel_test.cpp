/*
 * Checks the intake of pictures and the grey-bitmap primitives: the extension test, flattening of
 * transparency, the Otsu threshold, the ink box and PNG output. Most pictures are a few pixels
 * built in memory, so the expected bytes can be worked out by hand. The decoding tests read
 * picture files, one of which is first written from the encoder's own output.
 */
#include <gtest/gtest.h>

#include "finder/bufont.hpp"
#include "finder/test_gorsel.hpp"

namespace glifora {
namespace {

using test::beyaz;
using test::boya;
using test::resim;

TEST(GorselMi, ExtensionsCountCaseBlind) {
  // The refused names cover an extension close to a listed one, a listed word without a dot, and a
  // dot with nothing after it.
  const std::vector<std::pair<std::string, bool>> durumlar = {
      {"a.JPG", true},  {"b.jpeg", true}, {"c.png", true},   {"d.Heic", true}, {"e.jxl", true},
      {"f.tiff", true}, {"g.jpe", false}, {"h.pdf", false},  {"png", false},   {"i.", false}};
  for (const auto& [yol, beklenen] : durumlar) EXPECT_EQ(BuFont::gorselMi(yol), beklenen) << yol;
  EXPECT_EQ(BuFont::gorselUzantilari().size(), 13u);
}

// The alpha flag is set even if the pixels are opaque, so duzZemin gets as far as looking at them.
// Pass exactly w × h pixels, because a buffer of another size is returned unchanged.
BuFont::Gorsel rgba(int w, int h, std::initializer_list<std::array<std::uint8_t, 4>> pikseller) {
  BuFont::Gorsel g{w, h, true, {}};
  for (const auto& p : pikseller) g.rgba.insert(g.rgba.end(), p.begin(), p.end());
  return g;
}

TEST(DuzZemin, KeepsPicturesWithoutTransparency) {
  BuFont::Gorsel opaksiz = test::gorsel(beyaz(4, 4));
  EXPECT_EQ(BuFont::duzZemin(opaksiz).rgba, opaksiz.rgba);
  // Alpha present but never below 128: unchanged, alpha kept.
  const BuFont::Gorsel yari = rgba(2, 1, {{{10, 20, 30, 200}}, {{0, 0, 0, 128}}});
  const BuFont::Gorsel sonuc = BuFont::duzZemin(yari);
  EXPECT_EQ(sonuc.rgba, yari.rgba);
  EXPECT_TRUE(sonuc.alpha);
}

TEST(DuzZemin, LightLetteringLandsOnDarkGround) {
  // White ink on see-through: grey 0.1 ground.
  const BuFont::Gorsel beyazYazi =
      BuFont::duzZemin(rgba(2, 1, {{{255, 255, 255, 255}}, {{0, 0, 0, 0}}}));
  EXPECT_FALSE(beyazYazi.alpha);
  // The ground is 0.1 × 255 = 25.5, rounded up to 26.
  EXPECT_EQ(beyazYazi.rgba, (std::vector<std::uint8_t>{255, 255, 255, 255, 26, 26, 26, 255}));
  // Black ink on see-through, and nothing but see-through: white ground.
  const BuFont::Gorsel siyahYazi = BuFont::duzZemin(rgba(2, 1, {{{0, 0, 0, 255}}, {{0, 0, 0, 0}}}));
  EXPECT_EQ(siyahYazi.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
  // With no opaque pixel there is no mean to judge by, and the hidden colour 9 must not show
  // through.
  const BuFont::Gorsel bos = BuFont::duzZemin(rgba(1, 1, {{{9, 9, 9, 0}}}));
  EXPECT_EQ(bos.rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST(Otsu, OneLevelAndTwoLevels) {
  BuFont::Gri g = beyaz(10, 10);
  boya(g, 0, 0, 10, 10, 77);
  // A single level cannot be split, so the default comes back and not the level 77.
  EXPECT_EQ(BuFont::otsu(g), 128);
  for (std::int64_t siyah : {1, 50, 99}) {
    BuFont::Gri iki = beyaz(10, 10);
    for (std::int64_t i = 0; i < siyah; ++i) iki.p[i] = 0;
    // The levels between 0 and 255 are empty, so all thresholds from 0 to 254 split alike and the
    // first is kept, whatever the share of black.
    EXPECT_EQ(BuFont::otsu(iki), 0) << siyah;
  }
}

TEST(Kutu, InkBox) {
  EXPECT_FALSE(BuFont::kutu(beyaz(8, 8)));
  EXPECT_FALSE(BuFont::kutu(BuFont::Gri{}));
  BuFont::Gri g = beyaz(8, 8);
  g.p[5 * 8 + 3] = 0;
  EXPECT_EQ(BuFont::kutu(g), (BuFont::Kutu{3, 5, 1, 1}));
  g.p[1 * 8 + 6] = 127;  // still ink
  g.p[7 * 8 + 0] = 128;  // not ink
  // Columns 3 to 6 and rows 1 to 5. The pixel of 128 at column 0 of row 7 would have stretched the
  // box to the left and downwards.
  EXPECT_EQ(BuFont::kutu(g), (BuFont::Kutu{3, 1, 4, 5}));
}

TEST(Png, OnePixelRoundTrips) {
  const BuFont::Gri g{1, 1, {42}};
  const std::optional<BuFont::Png> bytes = BuFont::png(g);
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 8u);
  // The PNG signature starts with a byte that is not text, so the letters begin at offset 1.
  EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
  test::GeciciEv ev;
  const auto yol = ev.kok() / "bir.png";
  test::dosyaYaz(yol, std::string(bytes->begin(), bytes->end()));
  const std::optional<BuFont::Gorsel> geri = BuFont::gorselOku(yol.string());
  ASSERT_TRUE(geri);
  EXPECT_EQ(geri->width, 1);
  EXPECT_EQ(geri->rgba[0], 42);
}

TEST(GorselOku, FlattensTransparentFiles) {
  // White lettering on a see-through ground comes back on near-black.
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(resim("saydam.png"));
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->alpha);
  EXPECT_EQ(g->rgba[0], 26);  // a corner of the ground
}

TEST(GorselOku, BadFilesGiveNothing) {
  for (const char* ad : {"kesik.png", "degil.png", "yok.png"}) {
    EXPECT_FALSE(BuFont::gorselOku(resim(ad))) << ad;
  }
  const std::optional<BuFont::Gorsel> tek = BuFont::gorselOku(resim("tek-piksel.png"));
  ASSERT_TRUE(tek);
  EXPECT_EQ(tek->width, 1);
  // One pixel decodes as a valid picture, yet no query can be made from it; the two outcomes are
  // separate.
  EXPECT_FALSE(BuFont::sorgu(*tek, {}));
}

}  // namespace
}  // namespace glifora
