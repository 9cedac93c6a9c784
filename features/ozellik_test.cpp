#include "features/ozellik.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/test_fonts.hpp"

namespace glifora::Ozellik {
namespace {

using platform::FontFace;
using platform::Outline;
using platform::Point;
using platform::Rect;

// ---------------------------------------------------------------------------
// The decision tree: one row per leaf. Where a row sits exactly on a
// threshold it checks that equality takes the first branch (or, for the
// "x > t" tests, that it does not).

struct Dal {
  double f0, f1, f4, f6, f7, f9, f10, f17;
  const char* etiket;
};

const Dal DALLAR[] = {
    // f4 <= 0.0022, f6 <= 1.9058, f1 <= 1.0094
    {1, 0.5465, 0.0022, 1.9058, 1, 20, 0.6684, 0.5, "sans"},
    {1, 0.9937, 0.0022, 1.0, 1, 20, 0.6684, 0.5, "yazi"},
    {1, 0.9, 0.0, 1.0, 1, 20, 0.67, 0.5, "sans"},
    {1, 1.0094, 0.0, 1.0, 1, 20, 0.5, 0.5, "sans"},
    // ... f1 > 1.0094
    {1, 1.1, -0.3314, 1.0, 1, 20, 0.5, 0.5, "sans"},
    {1, 1.1, -0.0058, 1.0, 1, 20, 0.708, 0.5, "yazi"},
    {1, 1.1, -0.1, 1.0, 1, 20, 0.71, 0.5, "sans"},
    {1, 1.1, 0.0, 1.2986, 1, 20, 0.5, 0.5, "sans"},
    {1, 1.1, 0.0, 1.5, 1, 20, 0.7324, 0.5, "serif"},
    {1, 1.1, 0.0, 1.5, 1, 20, 0.74, 0.5, "sans"},
    // f4 <= 0.0022, f6 > 1.9058
    {1, 1.0145, -0.0026, 2.0, 1, 20, 0.7, 0.5774, "yazi"},
    {1, 1.0, 0.0022, 2.0, 1, 20, 0.7, 0.5, "serif"},
    {1, 1.0, 0.0, 2.0, 1, 20, 0.7, 0.6, "sans"},
    {1, 1.1, -0.0091, 2.0, 1, 20, 0.7039, 0.5, "yazi"},
    {1, 1.1, -0.1, 2.0, 1, 20, 0.71, 0.5, "sans"},
    {1, 1.1, -0.009, 2.0, 1, 20, 0.5, 0.5, "serif"},
    // f4 > 0.0022, f10 <= 0.7143
    {1, 1.0, 0.0023, 1.0, 1, 20, 0.5945, 0.5, "yazi"},
    {1, 1.0, 0.1, 1.0, 1, 31, 0.7143, 0.5, "yazi"},
    {1, 0.9739, 0.1, 1.0, 1, 30, 0.7, 0.5, "yazi"},
    {1, 1.0565, 0.1, 1.0, 1, 30, 0.7, 0.5, "sans"},
    {1, 1.1, 0.1, 1.9647, 1, 30, 0.7, 0.5, "serif"},
    {1, 1.1, 0.1, 1.9646, 1, 30, 0.7, 0.5, "yazi"},
    // f4 > 0.0022, f10 > 0.7143, f1 <= 1.1546
    {0.9782, 1.1546, 0.1, 1.0, 1, 20, 0.75, 0.647, "sans"},
    {0.9, 1.0, 0.1, 0.865, 1, 20, 0.75, 0.646, "yazi"},
    {0.9, 1.0, 0.1, 0.9, 1, 20, 0.75, 0.6, "sans"},
    {1.0, 1.0, 0.0968, 1.0, 1, 20, 0.75, 0.5, "sans"},
    {1.0, 1.0, 0.0967, 1.0, 0.7871, 20, 0.75, 0.5, "yazi"},
    {1.0, 1.0, 0.05, 1.0, 0.8, 20, 0.75, 0.5, "sans"},
    // ... f1 > 1.1546
    {1, 1.2, 0.2955, 1.3593, 1, 20, 0.75, 0.5, "yazi"},
    {1, 1.2, 0.2954, 1.0, 1, 20, 0.7694, 0.5, "yazi"},
    {1, 1.2, 0.1, 1.0, 1, 20, 0.77, 0.5, "sans"},
    {1, 1.2, 0.1, 1.4, 1, 48, 0.75, 0.5, "serif"},
    {1, 1.2, 0.1, 1.4, 1, 49, 0.75, 0.5, "yazi"},
};

TEST(OzellikTahmin, EachLeafOfTheTree) {
  for (const Dal& d : DALLAR) {
    Vektor v;
    v.fill(7);  // entries the tree never reads
    v[0] = d.f0, v[1] = d.f1, v[4] = d.f4, v[6] = d.f6, v[7] = d.f7, v[9] = d.f9, v[10] = d.f10;
    v[17] = d.f17;
    EXPECT_EQ(tahmin(v), d.etiket)
        << "f0=" << d.f0 << " f1=" << d.f1 << " f4=" << d.f4 << " f6=" << d.f6 << " f7=" << d.f7
        << " f9=" << d.f9 << " f10=" << d.f10 << " f17=" << d.f17;
  }
}

TEST(OzellikTahmin, AllMinusOneStillGetsALabel) {
  Vektor v;
  v.fill(-1);
  EXPECT_EQ(tahmin(v), "sans");
}

// ---------------------------------------------------------------------------
// Cross-sections on hand-made outlines. With n = 8 over a 100-unit box the
// step is 102 / 8 = 12.75, so the samples are -1, 11.75, 24.5, ..., 101.

std::vector<Point> kare(double x0, double y0, double x1, double y1, bool saatYonunde = false) {
  if (saatYonunde) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Outline anahat(std::vector<std::vector<Point>> konturlar, Rect sinir) {
  Outline o;
  o.contours = std::move(konturlar);
  o.bounds = sinir;
  o.elementCount = 1;
  return o;
}

void kosularBeklenen(const std::vector<Kosu>& bulunan, const std::vector<Kosu>& beklenen) {
  ASSERT_EQ(bulunan.size(), beklenen.size());
  for (std::size_t i = 0; i < beklenen.size(); ++i) {
    EXPECT_NEAR(bulunan[i].bas, beklenen[i].bas, 1e-9) << "run " << i;
    EXPECT_NEAR(bulunan[i].son, beklenen[i].son, 1e-9) << "run " << i;
  }
}

TEST(OzellikKesit, RectangleRunSpansWholeSteps) {
  const Rect r{0, 0, 100, 50};
  const Outline o = anahat({kare(0, 0, 100, 50)}, r);
  kosularBeklenen(kesit(o, r, 25, 8), {{11.75, 101}});
  kosularBeklenen(kesit(o, r, 60, 8), {});  // above the shape
  // Edges exactly on samples 4 (x = 50) and 6 (x = 75.5): a sample on the
  // outline counts as past the edge, so the run opens at 50 and closes at 75.5.
  const Outline ara = anahat({kare(50, 0, 75.5, 50)}, r);
  kosularBeklenen(kesit(ara, r, 25, 8), {{50, 75.5}});
  EXPECT_TRUE(kesit(o, r, 25, 0).empty());

  // Default 160 steps: samples 2..158 inside, the run ends at sample 159.
  const auto k = kesit(o, r, 25);
  ASSERT_EQ(k.size(), 1u);
  const double adim = 102.0 / 160;
  EXPECT_NEAR(k[0].bas, -1 + 2 * adim, 1e-9);
  EXPECT_NEAR(k[0].son, -1 + 159 * adim, 1e-9);
  EXPECT_NEAR(murekkep(k), 157 * adim, 1e-9);
}

TEST(OzellikKesit, RingHasTwoRunsEachWay) {
  // Outer 100 x 100 square, hole from x 25..75 and y 30..60.
  const Rect r{0, 0, 100, 100};
  const Outline o = anahat({kare(0, 0, 100, 100), kare(25, 30, 75, 60, true)}, r);
  kosularBeklenen(kesit(o, r, 50, 8), {{11.75, 37.25}, {75.5, 101}});
  kosularBeklenen(dikeyKesit(o, r, 50, 8), {{11.75, 37.25}, {62.75, 101}});
  EXPECT_NEAR(murekkep(kesit(o, r, 50, 8)), 25.5 + 25.5, 1e-9);
}

TEST(OzellikKesit, SameWindingInnerContourIsFilled) {
  // Non-zero winding: an inner square drawn the same way as the outer one
  // winds twice and is ink, not a hole.
  const Rect r{0, 0, 100, 100};
  const Outline o = anahat({kare(0, 0, 100, 100), kare(25, 30, 75, 60)}, r);
  kosularBeklenen(kesit(o, r, 50, 8), {{11.75, 101}});
  kosularBeklenen(dikeyKesit(o, r, 50, 8), {{11.75, 101}});
}

TEST(OzellikKesit, RunOpenAtLastSampleEndsAtBounds) {
  // The shape reaches past the bounds it is given, so the last sample
  // (one unit beyond the bounds) is still inside.
  const Outline yatay = anahat({kare(0, 0, 200, 50)}, {0, 0, 100, 50});
  kosularBeklenen(kesit(yatay, yatay.bounds, 25, 8), {{11.75, 100}});
  const Outline dikey = anahat({kare(0, 0, 100, 300)}, {0, 0, 100, 100});
  kosularBeklenen(dikeyKesit(dikey, dikey.bounds, 50, 8), {{11.75, 100}});
}

// ---------------------------------------------------------------------------
// Real fonts.

std::vector<FontFace> ac(const std::string& yol) {
  auto yuzler = FontFace::openAll(yol, 1000);
  EXPECT_FALSE(yuzler.empty()) << "cannot open " << yol;
  return yuzler;
}

// A face of the Debian font packages by family and style.
std::vector<FontFace> sistemdenAc(const std::string& aile, const std::string& stil = "Regular") {
  const auto yol = glifora::platform::systemFontFile(aile, stil);
  EXPECT_FALSE(yol.empty()) << aile << " " << stil << " is not installed";
  return yol.empty() ? std::vector<FontFace>{} : ac(yol.string());
}

// The cross-sections must give every sample the answer of the inside test,
// which they avoid calling. Brute force over many lines of curved glyphs.
std::vector<Kosu> teker(const Outline& o, const Rect& r, double sabit, int n, bool dikey) {
  std::vector<Kosu> kosular;
  const double bas = dikey ? r.minY : r.minX;
  const double adim = ((dikey ? r.height() : r.width()) + 2) / n;
  bool acik = false;
  double acilis = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = (bas - 1) + i * adim;
    const bool ici = o.contains(dikey ? Point{sabit, t} : Point{t, sabit});
    if (ici && !acik) acik = true, acilis = t;
    if (!ici && acik) acik = false, kosular.push_back({acilis, t});
  }
  if (acik) kosular.push_back({acilis, dikey ? r.maxY : r.maxX});
  return kosular;
}

TEST(OzellikKesit, AgreesWithInsideTestOnRealGlyphs) {
  const std::pair<const char*, const char*> yazilar[] = {{"DejaVu Serif", "Book"},
                                                         {"Z003", "Medium Italic"}};
  for (const auto& [aile, stil] : yazilar) {
    const std::string yol = std::string(aile) + " " + stil;
    auto yuzler = sistemdenAc(aile, stil);
    if (yuzler.empty()) continue;
    for (char32_t c : std::u32string(U"IloOagS&@8")) {
      auto g = glif(yuzler[0], c);
      ASSERT_TRUE(g) << yol << " " << char(c);
      const Rect& r = g->sinir;
      for (int j = 0; j <= 40; ++j) {
        const double y = r.minY + r.height() * j / 40.0 + 0.013;
        const double x = r.minX + r.width() * j / 40.0 + 0.013;
        kosularBeklenen(kesit(g->anahat, r, y), teker(g->anahat, r, y, 160, false));
        kosularBeklenen(dikeyKesit(g->anahat, r, x, 80), teker(g->anahat, r, x, 80, true));
      }
    }
  }
}

TEST(OzellikGlif, MissingOrBlankGlyphsGiveNothing) {
  auto yuzler = sistemdenAc("DejaVu Sans", "Book");
  ASSERT_FALSE(yuzler.empty());
  const auto i = glif(yuzler[0], U'I');
  ASSERT_TRUE(i);
  EXPECT_GT(i->sinir.width(), 0);
  EXPECT_GT(i->sinir.height(), 600);  // size 1000: cap height in thousandths
  EXPECT_EQ(noktaSayisi(i->anahat), i->anahat.elementCount);
  EXPECT_FALSE(glif(yuzler[0], U' '));           // mapped, but no outline
  EXPECT_FALSE(glif(yuzler[0], U'\U0010FFFD'));  // not mapped: glyph 0
}

void araliktaMi(const Vektor& v, int i, double alt, double ust) {
  EXPECT_GE(v[i], alt) << "index " << i;
  EXPECT_LE(v[i], ust) << "index " << i;
}

TEST(OzellikHesapla, DejaVuSansIsPlainUprightSans) {
  auto yuzler = sistemdenAc("DejaVu Sans", "Book");
  ASSERT_FALSE(yuzler.empty());
  const Vektor v = hesapla(yuzler[0]);
  araliktaMi(v, 0, 0.95, 1.05);  // no serifs: foot and head as wide as the middle
  araliktaMi(v, 1, 0.95, 1.05);
  araliktaMi(v, 2, 0.1, 0.2);
  EXPECT_EQ(v[3], 1);
  araliktaMi(v, 4, -0.01, 0.01);  // upright stem
  araliktaMi(v, 5, 0.95, 1.05);
  araliktaMi(v, 6, 1.0, 1.5);
  araliktaMi(v, 7, 0.8, 1.1);
  EXPECT_GT(v[8], 4);
  EXPECT_GT(v[9], 4);
  araliktaMi(v, 10, 0.7, 0.8);
  EXPECT_EQ(v[11], 1);
  EXPECT_EQ(v[12], 0);
  EXPECT_EQ(v[13], 400);
  EXPECT_EQ(v[15], 2);  // PANOSE: Latin text
  araliktaMi(v, 17, 0.2, 0.8);
  EXPECT_EQ(tahmin(v), "sans");
}

TEST(OzellikHesapla, SerifAndScriptFaces) {
  struct Durum {
    const char* yol;  // the family
    const char* etiket;
  };
  const Durum durumlar[] = {
      {"Liberation Serif", "serif"},
      {"Nimbus Roman", "serif"},
      {"Domestic Manners", "yazi"},
  };
  for (const auto& d : durumlar) {
    auto yuzler = sistemdenAc(d.yol);
    if (yuzler.empty()) continue;
    const Vektor v = hesapla(yuzler[0]);
    EXPECT_EQ(tahmin(v), d.etiket) << d.yol;
    if (std::string(d.etiket) == "serif") {
      EXPECT_GT(v[0], 1.5) << d.yol;  // serifs widen the foot of "I"
    }
  }
}

// Fonts drawn for these tests from rectangles and ellipses. Each lacks one
// thing; that costs exactly the listed entries and nothing else.
TEST(OzellikHesapla, MissingPiecesCostOnlyTheirEntries) {
  struct Durum {
    const char* dosya;
    std::vector<int> olculemeyen;
  };
  const Durum durumlar[] = {
      {"tam.ttf", {}},
      {"ozellik-no-I.ttf", {0, 1, 2, 3}},
      {"ozellik-I-glif0.ttf", {0, 1, 2, 3}},  // "I" maps to glyph 0
      {"ozellik-l-bos.ttf", {4}},             // "l" has gaps at 1/4 and 3/4 height
      {"ozellik-o-orta-bos.ttf", {6}},        // "o" is two bars, nothing at mid-x
      {"ozellik-cap-0.ttf", {10}},            // OS/2 states cap height 0; "H" is not measured
      {"ozellik-no-a.ttf", {17}},
      {"ozellik-os2-yok.ttf", {13, 14, 15, 16}},
      {"os2-41.ttf", {13, 14, 15, 16}},
  };
  for (const auto& d : durumlar) {
    auto yuzler = ac(std::string(GLIFORA_TESTDATA) + "/fonts/" + d.dosya);
    if (yuzler.empty()) continue;
    const Vektor v = hesapla(yuzler[0]);
    for (int i = 0; i < 18; ++i) {
      const bool eksik =
          std::find(d.olculemeyen.begin(), d.olculemeyen.end(), i) != d.olculemeyen.end();
      if (eksik) {
        EXPECT_EQ(v[i], -1) << d.dosya << " index " << i;
      } else {
        EXPECT_NE(v[i], -1) << d.dosya << " index " << i;
      }
    }
    EXPECT_EQ(v[11], std::string(d.dosya) == "ozellik-no-a.ttf" ? 0 : 1) << d.dosya;
    const std::string etiket = tahmin(v);
    EXPECT_TRUE(etiket == "sans" || etiket == "serif" || etiket == "yazi") << d.dosya;
  }
}

TEST(OzellikHesapla, ExactValuesOnDrawnShapes) {
  // "I" and "l" are plain bars (100 x 700 and 100 x 740), x-height 500 and
  // cap height 700 in OS/2. "a" is a 400 x 500 box letter whose nine
  // sections at 80 steps of 402 / 80 cover 79, 32, 32, 32, 79, 16, 16, 16 and
  // 71 steps.
  auto yuzler = ac(std::string(GLIFORA_TESTDATA) + "/fonts/tam.ttf");
  ASSERT_FALSE(yuzler.empty());
  const Vektor v = hesapla(yuzler[0]);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 1);
  EXPECT_DOUBLE_EQ(v[2], 100.0 / 700);
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(v[4], 0);
  EXPECT_EQ(v[5], 1);
  EXPECT_DOUBLE_EQ(v[10], 500.0 / 700);
  EXPECT_EQ(v[12], 0);
  EXPECT_NEAR(v[17], 373 * (402.0 / 80) / 9 / 400, 1e-9);

  // The gappy "l" still has its foot and middle on ink: index 5 is measured.
  auto bos = ac(std::string(GLIFORA_TESTDATA) + "/fonts/ozellik-l-bos.ttf");
  ASSERT_FALSE(bos.empty());
  EXPECT_EQ(hesapla(bos[0])[5], 1);

  // An OS/2 table of exactly 42 bytes is read: weight, class, PANOSE.
  auto os2 = ac(std::string(GLIFORA_TESTDATA) + "/fonts/os2-42.ttf");
  ASSERT_FALSE(os2.empty());
  const Vektor w = hesapla(os2[0]);
  EXPECT_EQ(w[13], 400);
  EXPECT_EQ(w[14], 12);
  EXPECT_EQ(w[15], 2);
  EXPECT_EQ(w[16], 11);
}

}  // namespace
}  // namespace glifora::Ozellik
