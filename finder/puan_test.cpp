#include <gtest/gtest.h>

#include "finder/bufont.hpp"
#include "finder/test_gorsel.hpp"

namespace glifora {
namespace {

std::string fixture(const std::string& ad) {
  return (std::filesystem::path(GLIFORA_TESTDATA) / ad).string();
}

BuFont::Font font(const std::string& yol, double boy = 64) {
  BuFont::Font f = platform::DrawingFont::open(yol, "", boy);
  EXPECT_TRUE(f) << yol;
  return f;
}

TEST(AdayCiz, TextLengthLimits) {
  const BuFont::Font f = font(fixture("fonts/tam.ttf"));
  ASSERT_TRUE(f);
  EXPECT_FALSE(BuFont::adayCiz(*f, ""));
  EXPECT_FALSE(BuFont::adayCiz(*f, std::string(80, 'o')));
  const std::optional<BuFont::Cizim> c = BuFont::adayCiz(*f, std::string(79, 'o'));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->g.h, std::int64_t(f->ascent() + f->descent() + 40));
  EXPECT_EQ(c->eksik, 0);
  EXPECT_TRUE(BuFont::kutu(c->g));
  // Far too large a size: the bitmap would be 1000 rows or more.
  const BuFont::Font dev = font(fixture("fonts/tam.ttf"), 1000);
  ASSERT_TRUE(dev);
  EXPECT_FALSE(BuFont::adayCiz(*dev, "o"));
}

TEST(AdayCiz, MissingGlyphsAndSpaces) {
  const BuFont::Font f = font(fixture("fonts/tam.ttf"));
  ASSERT_TRUE(f);
  // b, q and z are missing; the space is not counted; a character outside the
  // basic plane counts both of its code units.
  EXPECT_EQ(BuFont::adayCiz(*f, "Hbq z")->eksik, 3);
  EXPECT_EQ(BuFont::adayCiz(*f, "H\xF0\x9D\x90\x80")->eksik, 2);
  // Without a glyph for the space it advances 0.3 em.
  const BuFont::Font bosluksuz = font(fixture("images/bosluksuz.ttf"));
  ASSERT_TRUE(bosluksuz);
  const auto bitisik = BuFont::adayCiz(*bosluksuz, "AA");
  const auto aralikli = BuFont::adayCiz(*bosluksuz, "A A");
  ASSERT_TRUE(bitisik && aralikli);
  EXPECT_EQ(aralikli->eksik, 0);
  EXPECT_NEAR(double(aralikli->g.w - bitisik->g.w), 0.3 * 64, 1.0);
}

TEST(AdayCiz, NamedInstancesDrawTheirOwnOutlines) {
  // The weight axis of the fixture widens the stem of "I" from 60 units
  // (Light) over 100 to 160 (Bold); found by the library's names.
  std::vector<std::int64_t> genislik;
  for (const char* ps : {"GliforaDegisken-Light", "GliforaDegisken-Regular",
                         "GliforaDegisken-Bold"}) {
    const BuFont::Font f = platform::DrawingFont::open(fixture("fonts/degisken.ttf"), ps, 100);
    ASSERT_TRUE(f) << ps;
    const std::optional<BuFont::Cizim> c = BuFont::adayCiz(*f, "I");
    ASSERT_TRUE(c) << ps;
    const std::optional<BuFont::Kutu> k = BuFont::kutu(c->g);
    ASSERT_TRUE(k) << ps;
    genislik.push_back(k->w);
  }
  EXPECT_EQ(genislik, (std::vector<std::int64_t>{6, 10, 16}));
}

TEST(Puanla, ComparesDrawingWithQueryGrid) {
  const BuFont::Font f = font(fixture("fonts/tam.ttf"));
  ASSERT_TRUE(f);
  EXPECT_FALSE(BuFont::puanla(std::nullopt, {1}, 1, 1, 1.0));
  EXPECT_FALSE(BuFont::puanla(BuFont::adayCiz(*f, "  "), {1}, 1, 1, 1.0));  // no ink

  const std::optional<BuFont::Cizim> c = BuFont::adayCiz(*f, "Hola");
  ASSERT_TRUE(c);
  const BuFont::Kutu k = *BuFont::kutu(c->g);
  const double oran = double(k.w) / double(k.h);
  const std::vector<float> q = BuFont::ozellik(c->g, k, 64, 32, true);
  EXPECT_NEAR(*BuFont::puanla(c, q, 64, 32, oran), 1.0f, 1e-5);
  // Twice the aspect ratio costs 0.35 · ln 2; with its own signature the
  // drawing still scores 1.
  EXPECT_NEAR(*BuFont::puanla(c, q, 64, 32, oran * 2), 1.0f - 0.35f * std::log(2.0f), 1e-4);
  const BuFont::Imza S = BuFont::imza(c->g, k, 4, 64, 32);
  EXPECT_NEAR(*BuFont::puanla(c, q, 64, 32, oran, &S, 4), 1.0f, 1e-5);
  // Each missing glyph costs 0.15.
  std::optional<BuFont::Cizim> eksik = c;
  eksik->eksik = 2;
  EXPECT_NEAR(*BuFont::puanla(eksik, q, 64, 32, oran), 0.7f, 1e-5);
}

TEST(HarfPuanla, LetterByLetter) {
  const BuFont::Font f = font(fixture("fonts/tam.ttf"));
  ASSERT_TRUE(f);
  const BuFont::Cizici ciz = [&](const std::string& h) { return BuFont::adayCiz(*f, h); };
  const std::optional<BuFont::Cizim> c = BuFont::adayCiz(*f, "Hola");
  ASSERT_TRUE(c);
  const BuFont::Kutu k = *BuFont::kutu(c->g);
  const std::vector<BuFont::Kutu> kutular = BuFont::harfKutulari(c->g, k);
  ASSERT_EQ(kutular.size(), 4u);
  const BuFont::HarfSorgu H = BuFont::harfBilgi(c->g, kutular, k.y, k.h);
  // The same letters drawn one by one match closely (the solid l has no edges
  // inside its narrow grid, so its edge term is 0); spaces are ignored.
  const std::optional<float> ayni = BuFont::harfPuanla(H, "Hola", ciz);
  ASSERT_TRUE(ayni);
  EXPECT_GT(*ayni, 0.8f);
  EXPECT_FLOAT_EQ(*BuFont::harfPuanla(H, "H o l a", ciz), *ayni);
  EXPECT_LT(*BuFont::harfPuanla(H, "Axox", ciz), *ayni);
  // One letter more or less than the query has, or nothing drawable: nothing.
  EXPECT_FALSE(BuFont::harfPuanla(H, "Holaa", ciz));
  EXPECT_FALSE(BuFont::harfPuanla(H, "Hol", ciz));
  EXPECT_FALSE(BuFont::harfPuanla(H, "", ciz));
  EXPECT_FALSE(BuFont::harfPuanla(H, "Hola", [](const std::string&) {
    return std::optional<BuFont::Cizim>();
  }));
}

TEST(Kosinus, Cases) {
  EXPECT_EQ(BuFont::kosinus({0, 0, 0}, {1, 2, 3}), 0.0f);
  EXPECT_EQ(BuFont::kosinus({}, {}), 0.0f);
  EXPECT_NEAR(BuFont::kosinus({0.2f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.9f}), 1.0f, 1e-6);
  EXPECT_NEAR(BuFont::kosinus({1, 0}, {0, 1}), 0.0f, 1e-6);
}

TEST(Birlestir, Cases) {
  EXPECT_FLOAT_EQ(BuFont::birlestir(0.5f, -9), 0.5f);
  EXPECT_FLOAT_EQ(BuFont::birlestir(-9, 0.4f), 0.1f);
  EXPECT_FLOAT_EQ(BuFont::birlestir(0.2f, 0.6f, 1.0f), 0.4f);
  EXPECT_FLOAT_EQ(BuFont::birlestir(0.5f, 0.8f, 2.0f), 0.7f);
  EXPECT_FLOAT_EQ(BuFont::birlestir(-9, -9), -9.0f);
}

TEST(Birlestir, TheNetworksWeightFallsAsTheBestShapeMatchesCloser) {
  // FONTAG_PAY is unset in the tests: the full weight is 1.
  const struct {
    float enIyi, pay;
  } durumlar[] = {{BuFont::YOK, 3}, {0.4f, 3},   {0.55f, 2}, {0.7f, 1},
                  {0.78f, 1},       {0.83f, 0.5f}, {0.88f, 0}, {1.0f, 0}};
  for (const auto& d : durumlar) EXPECT_NEAR(BuFont::agPayi(d.enIyi), d.pay, 1e-5) << d.enIyi;
}

TEST(Birlestir, TheNetworksWeightFallsAsOneFamilyLeadsTheShapes) {
  const struct {
    float enIyi, onde, pay;
  } durumlar[] = {{0.7f, 0, 1},       {0.7f, 0.025f, 0.5f}, {0.7f, 0.05f, 0},
                  {0.7f, 0.2f, 0},    {0.4f, 0.025f, 1.5f}, {0.83f, 0.01f, 0.4f},
                  {0.7f, -0.1f, 1}};
  for (const auto& d : durumlar) {
    EXPECT_NEAR(BuFont::agPayi(d.enIyi, d.onde), d.pay, 1e-5) << d.enIyi << " " << d.onde;
  }
  // The lead is over the best finalist of another family; unscored ones
  // and siblings of the first do not count.
  const float Y = BuFont::YOK;
  const struct {
    std::vector<float> ince;
    std::vector<std::string_view> aileler;
    float onde;
  } listeler[] = {
      {{0.7f, 0.8f, 0.78f, 0.6f}, {"B", "A", "A", "C"}, 0.1f},
      {{0.8f, 0.78f, Y}, {"A", "A", "B"}, 0},
      {{Y, Y}, {"A", "B"}, 0},
      {{}, {}, 0},
  };
  for (const auto& l : listeler) {
    EXPECT_NEAR(BuFont::sekilOnu(l.ince, l.aileler), l.onde, 1e-6);
  }
}

TEST(MetinGuveni, FromTheBestShapeAndTheLetterCount) {
  const struct {
    float enIyi;
    std::size_t kutular, harfler;
    float guven;
  } durumlar[] = {
      {0.9f, 5, 5, 1},     {0.6f, 5, 5, 0.5f}, {0.3f, 5, 5, 0},  {BuFont::YOK, 5, 5, 0},
      {0.9f, 4, 5, 1},     {0.9f, 3, 5, 0.5f}, {0.9f, 9, 50, 0},  // 50 characters of noise
      {0.9f, 0, 0, 0},
  };
  for (const auto& d : durumlar) {
    EXPECT_NEAR(BuFont::metinGuveni(d.enIyi, d.kutular, d.harfler), d.guven, 1e-5)
        << d.enIyi << " " << d.kutular << "/" << d.harfler;
  }
}

}  // namespace
}  // namespace glifora
