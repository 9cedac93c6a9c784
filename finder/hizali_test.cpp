#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "finder/bufont.hpp"
#include "platform/test_fonts.hpp"

namespace glifora {
namespace {

// The bitmap's width scaled by `f`, each new column the mean of the old
// columns it covers.
BuFont::Gri genislet(const BuFont::Gri& g, double f) {
  BuFont::Gri s{std::int64_t(double(g.w) * f), g.h, {}};
  s.p.resize(std::size_t(s.w * s.h));
  for (std::int64_t y = 0; y < g.h; ++y) {
    for (std::int64_t x = 0; x < s.w; ++x) {
      const double a = double(x) / f, b = double(x + 1) / f;
      double t = 0, n = 0;
      for (std::int64_t k = std::int64_t(a); k < std::int64_t(std::ceil(b)) && k < g.w; ++k) {
        const double w = std::min(b, double(k + 1)) - std::max(a, double(k));
        t += w * g.p[std::size_t(y * g.w + k)];
        n += w;
      }
      s.p[std::size_t(y * s.w + x)] = std::uint8_t(n > 0 ? t / n + 0.5 : 255);
    }
  }
  return s;
}

// The bitmap blurred by a Gaussian of σ = `sigma` pixels, grey.
BuFont::Gri gaussBulaniklastir(const BuFont::Gri& g, double sigma) {
  const std::int64_t r = std::int64_t(std::ceil(3 * sigma));
  std::vector<double> cekirdek;
  double toplam = 0;
  for (std::int64_t d = -r; d <= r; ++d) {
    cekirdek.push_back(std::exp(-double(d * d) / (2 * sigma * sigma)));
    toplam += cekirdek.back();
  }
  std::vector<double> p(g.p.begin(), g.p.end()), t(p.size());
  for (int yon = 0; yon < 2; ++yon) {
    for (std::int64_t y = 0; y < g.h; ++y) {
      for (std::int64_t x = 0; x < g.w; ++x) {
        double v = 0;
        for (std::int64_t d = -r; d <= r; ++d) {
          const std::int64_t xx = yon == 0 ? std::clamp<std::int64_t>(x + d, 0, g.w - 1) : x;
          const std::int64_t yy = yon == 1 ? std::clamp<std::int64_t>(y + d, 0, g.h - 1) : y;
          v += cekirdek[std::size_t(d + r)] * p[std::size_t(yy * g.w + xx)];
        }
        t[std::size_t(y * g.w + x)] = v / toplam;
      }
    }
    p.swap(t);
  }
  BuFont::Gri sonuc{g.w, g.h, std::vector<std::uint8_t>(p.size())};
  for (std::size_t i = 0; i < p.size(); ++i) sonuc.p[i] = std::uint8_t(std::lround(p[i]));
  return sonuc;
}

TEST(Hizali, TheFaceThatDrewTheWordOutscoresItsSiblingsAndLookAlikes) {
  struct Yuz {
    const char* aile;
    const char* stil;
  };
  const std::vector<Yuz> yuzler = {{"DejaVu Sans", "Book"},         {"DejaVu Sans", "Bold"},
                                   {"DejaVu Sans", "ExtraLight"},   {"DejaVu Sans", "Condensed"},
                                   {"Liberation Sans", "Regular"},  {"DejaVu Serif", "Book"}};
  std::vector<BuFont::Font> fontlar;
  for (const Yuz& y : yuzler) {
    const std::filesystem::path yol = platform::systemFontFile(y.aile, y.stil);
    if (yol.empty()) GTEST_SKIP() << "needs fonts-dejavu-core and fonts-liberation";
    fontlar.push_back(platform::DrawingFont::open(yol.string(), "", 64));
    ASSERT_TRUE(fontlar.back()) << y.aile << " " << y.stil;
  }
  const std::string metin = "Hamburgefonts";
  const std::optional<BuFont::Cizim> cizim = BuFont::adayCiz(*fontlar[0], metin);
  ASSERT_TRUE(cizim);
  // The word as drawn, and squeezed or widened as an oblique photo leaves it.
  for (const double f : {1.0, 0.87, 1.13}) {
    const BuFont::Gri g = genislet(cizim->g, f);
    const BuFont::HizaliSorgu Q = BuFont::hizaliSorgu(g, *BuFont::kutu(g));
    std::vector<float> puan;
    for (const BuFont::Font& font : fontlar) {
      puan.push_back(BuFont::hizaliPuanla(Q, BuFont::adayCiz(*font, metin)).value_or(BuFont::YOK));
    }
    if (f == 1.0) {
      EXPECT_GT(puan[0], 0.9f);
    }
    EXPECT_GT(puan[0], 0.8f) << "width ×" << f;
    for (std::size_t i = 1; i < puan.size(); ++i) {
      // DejaVu Sans Condensed is the regular face squeezed: a squeezed
      // picture of one is a picture of the other.
      if (f != 1.0 && std::string(yuzler[i].stil) == "Condensed") continue;
      EXPECT_GT(puan[0], puan[i]) << "width ×" << f << ": " << yuzler[i].aile << " " << yuzler[i].stil;
    }
  }
  const BuFont::HizaliSorgu Q = BuFont::hizaliSorgu(cizim->g, *BuFont::kutu(cizim->g));
  EXPECT_FALSE(BuFont::hizaliPuanla(Q, std::nullopt));
  EXPECT_FALSE(BuFont::hizaliPuanla(Q, BuFont::adayCiz(*fontlar[0], " ")));
}

TEST(Bulaniklik, MeasuresTheBlurOfALineAndMakesADrawingAsSoft) {
  const std::filesystem::path yol = platform::systemFontFile("DejaVu Sans", "Book");
  if (yol.empty()) GTEST_SKIP() << "needs fonts-dejavu-core";
  const BuFont::Font font = platform::DrawingFont::open(yol.string(), "", 64);
  ASSERT_TRUE(font);
  const std::optional<BuFont::Cizim> cizim = BuFont::adayCiz(*font, "Hamburgefonts");
  ASSERT_TRUE(cizim);
  const BuFont::Kutu k = *BuFont::kutu(BuFont::ikile(cizim->g));
  // A sharp drawing measures as unblurred; blurred, σ over the ink height,
  // within 30 % (a blur as wide as the strokes is measured short).
  EXPECT_LT(BuFont::bulaniklik(cizim->g, BuFont::ikile(cizim->g), k), 0.01f);
  for (const double sigma : {1.0, 2.0, 3.0, 4.0, 6.0}) {
    const BuFont::Gri gri = gaussBulaniklastir(cizim->g, sigma);
    const BuFont::Gri iki = BuFont::ikile(gri);
    const float olcu = BuFont::bulaniklik(gri, iki, *BuFont::kutu(iki));
    EXPECT_NEAR(olcu * float(BuFont::kutu(iki)->h), sigma, 0.3 * sigma) << sigma;
    // Made as soft, the sharp drawing comes out as the binarised blurred one.
    const BuFont::Gri yapilan = BuFont::bulaniklastir(cizim->g, sigma);
    std::int64_t ayni = 0, murekkep = 0;
    for (std::size_t i = 0; i < iki.p.size(); ++i) {
      murekkep += iki.p[i] == 0 || yapilan.p[i] == 0;
      ayni += iki.p[i] == 0 && yapilan.p[i] == 0;
    }
    EXPECT_GT(double(ayni) / double(murekkep), 0.9) << sigma;
  }
  // Below 0.6 pixels, and for a mismatched pair, nothing is done.
  EXPECT_EQ(BuFont::bulaniklastir(cizim->g, 0.3), cizim->g);
  EXPECT_EQ(BuFont::bulaniklik(cizim->g, BuFont::Gri{1, 1, {255}}, k), 0.0f);
}

TEST(Ince, ABlurredThinFaceStillOutscoresItsBoldSibling) {
  // Blur thickens a thin face's strokes once the picture is binarised; drawn
  // as soft, the thin face's letters still match it best.
  std::vector<BuFont::Font> fontlar;
  for (const char* stil : {"ExtraLight", "Bold"}) {
    const std::filesystem::path yol = platform::systemFontFile("DejaVu Sans", stil);
    if (yol.empty()) GTEST_SKIP() << "needs fonts-dejavu-core";
    fontlar.push_back(platform::DrawingFont::open(yol.string(), "", 64));
    ASSERT_TRUE(fontlar.back()) << stil;
  }
  for (const std::string metin : {"Hamburgefonts", "SALE"}) {
    const std::optional<BuFont::Cizim> cizim = BuFont::adayCiz(*fontlar[0], metin);
    ASSERT_TRUE(cizim);
    for (const double sigma : {1.5, 3.0}) {
      const BuFont::Gri gri = gaussBulaniklastir(cizim->g, sigma);
      BuFont::Sorgu s{metin, BuFont::ikile(gri), {}, {}};
      s.k = *BuFont::kutu(s.g);
      s.bulanik = BuFont::bulaniklik(gri, s.g, s.k);
      const double oran = double(s.k.w) / double(s.k.h);
      const BuFont::InceSorgu Q = BuFont::inceSorgu(s, oran, {metin}, 1, std::nullopt, true);
      std::vector<float> puan;
      for (const BuFont::Font& font : fontlar) {
        puan.push_back(BuFont::incePuanla(Q, [&](const std::string& m) { return BuFont::adayCiz(*font, m); }));
      }
      EXPECT_GT(puan[0], puan[1]) << metin << ", σ " << sigma;
    }
  }
}

}  // namespace
}  // namespace glifora
