#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "finder/bufont.hpp"
#include "platform/test_fonts.hpp"

namespace glifora {
namespace {

// The candidates after the first twenty are drawn only in the spellings that
// scored close to the best among those twenty, and score as they would in
// every spelling when the best one stays.
TEST(InceGecis, LaterCandidatesAreDrawnOnlyInTheSpellingsThatMatchedTheFirst) {
  const std::filesystem::path yol = platform::systemFontFile("DejaVu Sans", "Book");
  if (yol.empty()) GTEST_SKIP() << "needs fonts-dejavu-core";
  const BuFont::Font font = platform::DrawingFont::open(yol.string(), "", 64);
  ASSERT_TRUE(font);
  const std::string metin = "Hamburgefonts";
  const std::optional<BuFont::Cizim> cizim = BuFont::adayCiz(*font, metin);
  ASSERT_TRUE(cizim);
  BuFont::Sorgu s{metin, cizim->g, *BuFont::kutu(cizim->g), {}};
  const double oran = double(s.k.w) / double(s.k.h);
  const BuFont::InceSorgu Q =
      BuFont::inceSorgu(s, oran, {metin, "HAMBURGEFONTS"}, 13, std::nullopt, true);
  const auto tek = [&](const std::string& yazim) { return BuFont::adayCiz(*font, yazim); };
  const float herYazimda = BuFont::incePuanla(Q, tek);
  ASSERT_GT(herYazimda, BuFont::YOK);

  for (const std::size_t n : {std::size_t(3), std::size_t(26)}) {
    // What each candidate was drawn in; a candidate's drawings all happen on one thread.
    std::vector<std::map<std::string, int>> cizilen(n);
    const std::vector<float> ince =
        BuFont::inceGecis(Q, n, [&](std::size_t j, const std::string& yazim) {
          ++cizilen[j][yazim];
          return tek(yazim);
        });
    ASSERT_EQ(ince.size(), n);
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_EQ(ince[j], herYazimda) << n << " candidates, candidate " << j;
      EXPECT_EQ(cizilen[j].contains("HAMBURGEFONTS"), j < 20) << n << " candidates, candidate " << j;
      EXPECT_TRUE(cizilen[j].contains(metin));
    }
  }
}

// When no candidate can be drawn, none of the spellings is left out.
TEST(InceGecis, NothingDrawnLeavesEverySpelling) {
  const std::string metin = "Hamburgefonts";
  BuFont::Gri g{40, 20, std::vector<std::uint8_t>(800, 255)};
  for (std::int64_t x = 5; x < 35; ++x) g.p[std::size_t(10 * 40 + x)] = 0;
  BuFont::Sorgu s{metin, g, *BuFont::kutu(g), {}};
  const BuFont::InceSorgu Q =
      BuFont::inceSorgu(s, double(s.k.w) / double(s.k.h), {metin, "HAMBURGEFONTS"}, 13,
                        std::nullopt, false);
  std::vector<std::string> kalan;
  std::vector<int> cizimSayisi(25, 0);
  const std::vector<float> ince = BuFont::inceGecis(
      Q, 25,
      [&](std::size_t j, const std::string&) -> std::optional<BuFont::Cizim> {
        ++cizimSayisi[j];
        return std::nullopt;
      },
      &kalan);
  EXPECT_EQ(ince, std::vector<float>(25, BuFont::YOK));
  EXPECT_EQ(kalan, Q.yazimlar);
  EXPECT_EQ(cizimSayisi, std::vector<int>(25, 2));
}

}  // namespace
}  // namespace glifora
