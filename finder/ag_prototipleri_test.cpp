/*
 * Checks the embedding network at two levels: its raw vectors against stored reference numbers,
 * and its use for telling fonts apart. The second test takes the finder's own route, drawing fonts
 * into prototypes with adayCiz and agCizimi and cutting the query from a picture with sorgu. Both
 * share one network instance loaded from the resources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "finder/test_gorsel.hpp"
#include "platform/resources.hpp"
#include "platform/test_fonts.hpp"

namespace glifora {
namespace {

FontAg& agimiz() {
  static FontAg ag(platform::resourceDir() / "fontag.onnx");
  return ag;
}

// The network as shipped gives what PyTorch gave when it was exported.
TEST(FontAgModeli, RunsAsTrainedWithTheShapesOfTheFinder) {
  ASSERT_TRUE(agimiz().hazir()) << "fontag.onnx is missing from the resources";
  // The sample holds a 32-bit count n, then n windows of H * WIN floats, then n * BOYUT expected
  // floats, all in the machine's byte order.
  std::ifstream f(std::string(GLIFORA_TESTDATA) + "/fontag/fontag_ornek.bin", std::ios::binary);
  std::uint32_t n = 0;
  f.read(reinterpret_cast<char*>(&n), 4);
  std::vector<FontAg::Pencere> pencereler(n, FontAg::Pencere(FontAg::H * FontAg::WIN));
  for (auto& p : pencereler) f.read(reinterpret_cast<char*>(p.data()), std::streamsize(p.size() * 4));
  std::vector<float> beklenen(n * FontAg::BOYUT);
  f.read(reinterpret_cast<char*>(beklenen.data()), std::streamsize(beklenen.size() * 4));
  // A failed read leaves the stream failed, so this one check covers all the reads above.
  ASSERT_TRUE(f);

  const auto vektorler = agimiz().gomHer(pencereler);
  ASSERT_TRUE(vektorler);
  ASSERT_EQ(vektorler->size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ((*vektorler)[i].size(), std::size_t(FontAg::BOYUT));
    for (std::size_t j = 0; j < std::size_t(FontAg::BOYUT); ++j) {
      // beklenen is flat: the values of window i start at i * BOYUT.
      EXPECT_NEAR((*vektorler)[i][j], beklenen[i * FontAg::BOYUT + j], 1e-4);
    }
  }
  const auto birim = agimiz().gom(pencereler);
  ASSERT_TRUE(birim);
  EXPECT_NEAR(FontAg::kos(*birim, *birim), 1.0f, 1e-5);
}

// Families the network never saw in training: a picture of DejaVu Sans drawn
// by another renderer lies closer to DejaVu Sans's prototype than to those of
// other families.
TEST(FontAgModeli, APictureLiesClosestToItsOwnUnseenFamily) {
  ASSERT_TRUE(agimiz().hazir());
  std::vector<BuFont::Font> fontlar;
  // Order matters: prototype 0 must be DejaVu Sans, the font in the picture. One family missing
  // from the system skips the whole test.
  for (const auto& [aile, stil] : std::vector<std::pair<std::string, std::string>>{
           {"DejaVu Sans", "Book"}, {"Dustismo", "Regular"}, {"El Abogado Loco", "Regular"}}) {
    const auto dosya = platform::systemFontFile(aile, stil);
    if (dosya.empty()) GTEST_SKIP() << aile << " is not installed";
    fontlar.push_back(platform::DrawingFont::open(dosya.string(), "", 64));
    ASSERT_TRUE(fontlar.back());
  }
  const auto prototipler = agimiz().prototipler(fontlar.size(), [&](std::size_t i, const std::string& m) {
    return BuFont::agCizimi(BuFont::adayCiz(*fontlar[i], m));
  });
  for (const auto& p : prototipler) ASSERT_TRUE(p);

  const auto g = BuFont::gorselOku(test::resim("satir.png"));
  ASSERT_TRUE(g);
  const auto s = BuFont::sorgu(*g);
  ASSERT_TRUE(s);
  const auto q = agimiz().sorguGom({s->g.w, s->g.h, s->g.p.data()}, {s->k.x, s->k.y, s->k.w, s->k.h});
  ASSERT_TRUE(q);
  // Only the ranking is checked, not a fixed score.
  const float kendisi = FontAg::kos(*q, *prototipler[0]);
  EXPECT_GT(kendisi, FontAg::kos(*q, *prototipler[1]));
  EXPECT_GT(kendisi, FontAg::kos(*q, *prototipler[2]));
}

}  // namespace
}  // namespace glifora
