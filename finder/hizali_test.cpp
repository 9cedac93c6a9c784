#include <gtest/gtest.h>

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

}  // namespace
}  // namespace glifora
