/*
 * Checks strip cutting, window placement and number parsing against hand-worked figures, and
 * compares strips with recorded ones. No test needs a network: the last one points at an absent
 * file and expects empty results.
 */
#include "embedding/font_ag.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

namespace glifora {
namespace {

// The strip column each window starts at, in a strip whose values are their
// column numbers.
std::vector<std::int64_t> baslar(const std::vector<FontAg::Pencere>& pencereler) {
  std::vector<std::int64_t> sonuc;
  // The first value of a window is its top-left cell, which in such a strip equals the starting
  // column.
  for (const auto& p : pencereler) sonuc.push_back(std::int64_t(p[0]));
  return sonuc;
}

TEST(FontAg, WindowsOfAStrip) {
  // 150 columns in a 192-wide window leave 42 spare, 21 on each side. The indices below stay
  // within the first row.
  FontAg::Serit dar{std::vector<float>(64 * 150, 0.0f), 150};
  const auto tek = FontAg::pencereler(dar);
  ASSERT_EQ(tek.size(), 1u);
  EXPECT_EQ(tek[0][20], 1.0f);  // paper before the strip
  EXPECT_EQ(tek[0][21], 0.0f);  // the strip centred from column 21
  EXPECT_EQ(tek[0][170], 0.0f);
  EXPECT_EQ(tek[0][171], 1.0f);

  FontAg::Serit genis{std::vector<float>(64 * 500), 500};
  for (std::int64_t r = 0; r < 64; ++r) {
    for (std::int64_t c = 0; c < 500; ++c) genis.a[r * 500 + c] = float(c);
  }
  struct Durum {
    std::int64_t adim, enCok;
    std::vector<std::int64_t> baslar;
  };
  // The last possible start is 500 − 192 = 308, not a multiple of 96, so it is added at the end. A
  // limit of 4 drops 288 but keeps both ends.
  for (const Durum& d : {Durum{96, 8, {0, 96, 192, 288, 308}}, Durum{96, 4, {0, 96, 192, 308}}}) {
    EXPECT_EQ(baslar(FontAg::pencereler(genis, d.adim, d.enCok)), d.baslar);
  }
}

TEST(FontAg, StripOfABoxWithItsMargin) {
  std::vector<std::uint8_t> p(200 * 200, 255);
  for (int y = 50; y < 150; ++y) {
    for (int x = 50; x < 60; ++x) p[y * 200 + x] = 0;
  }
  // The margin widens the 10 × 100 box to 14 × 104, which sets the strip's width.
  const auto s = FontAg::satir({200, 200, p.data()}, {50, 50, 10, 100}, 2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 9);  // 64 × 14 / 104 ≈ 8.6
  EXPECT_EQ(s->a.size(), 64u * 9);

  std::vector<std::uint8_t> bos(50 * 50, 77);
  const auto duz = FontAg::satir({50, 50, bos.data()}, {10, 10, 20, 20}, 2);
  ASSERT_TRUE(duz);
  for (float x : duz->a) EXPECT_EQ(x, 0.0f);  // lo = hi − 0.004: all ink

  // A box one pixel wide with no margin is below the two-pixel minimum.
  EXPECT_FALSE(FontAg::satir({50, 50, bos.data()}, {49, 10, 1, 1}, 0));
}

// The strips of tools/train/pencere.py, which the network was trained on.
TEST(FontAg, StripsMatchTheTrainingProgram) {
  for (const char* ad : {"serit_kucultme.bin", "serit_buyutme.bin"}) {
    SCOPED_TRACE(ad);
    std::ifstream f(std::string(GLIFORA_TESTDATA) + "/fontag/" + ad, std::ios::binary);
    ASSERT_TRUE(f);
    // The file holds width and height, the grey pixels, five integers (box x, y, w, h and margin),
    // the strip width and then its floats, all read in the machine's own byte order.
    std::uint32_t w = 0, h = 0;
    f.read(reinterpret_cast<char*>(&w), 4).read(reinterpret_cast<char*>(&h), 4);
    std::vector<std::uint8_t> p(std::size_t(w) * h);
    f.read(reinterpret_cast<char*>(p.data()), std::streamsize(p.size()));
    std::int32_t kutu[5];
    f.read(reinterpret_cast<char*>(kutu), sizeof kutu);
    std::uint32_t sw = 0;
    f.read(reinterpret_cast<char*>(&sw), 4);
    std::vector<float> beklenen(64 * std::size_t(sw));
    f.read(reinterpret_cast<char*>(beklenen.data()), std::streamsize(beklenen.size() * 4));
    // Checked after the last read, because a short file leaves the stream failed from that point
    // on.
    ASSERT_TRUE(f);

    const auto s = FontAg::satir({w, h, p.data()}, {kutu[0], kutu[1], kutu[2], kutu[3]}, kutu[4]);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, std::int64_t(sw));
    // Keeps only the largest difference, so a mismatch reports once rather than for every cell.
    float enBuyukFark = 0;
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
      enBuyukFark = std::max(enBuyukFark, std::fabs(s->a[i] - beklenen[i]));
    }
    EXPECT_LT(enBuyukFark, 1e-5f);
  }
}

TEST(FontAg, EmbeddingWeightAndCosine) {
  EXPECT_EQ(FontAg::sayiOku(nullptr, 1.0f), 1.0f);
  EXPECT_EQ(FontAg::sayiOku("2", 1.0f), 2.0f);
  EXPECT_EQ(FontAg::sayiOku("-0.5", 1.0f), -0.5f);
  // Text with no leading number gives the default, here a value no other case uses.
  EXPECT_EQ(FontAg::sayiOku("iki", -0.25f), -0.25f);
  EXPECT_EQ(FontAg::sayiOku("2x", 1.0f), 1.0f);
  // Only the common length counts: 1 × 4 + 2 × 5 = 14, and the 3 is ignored.
  EXPECT_FLOAT_EQ(FontAg::kos({1, 2, 3}, {4, 5}), 14.0f);
  EXPECT_EQ(FontAg::kos({}, {1}), 0.0f);
}

TEST(FontAg, WithoutANetworkEveryEmbeddingIsNothing) {
  FontAg ag("/yok/fontag.onnx");
  EXPECT_FALSE(ag.hazir());
  FontAg::Serit s{std::vector<float>(64 * 100, 1.0f), 100};
  // The strip does yield a window, so the empty result comes from the absent network and not from
  // empty input.
  EXPECT_FALSE(ag.gom(FontAg::pencereler(s)));
  const auto p = ag.prototipler(3, [](std::size_t, const std::string&) {
    return std::optional<FontAg::Cizim>();
  });
  // The result still has one entry per font, so callers can index it by font number.
  EXPECT_EQ(p.size(), 3u);
  for (const auto& v : p) EXPECT_FALSE(v);
}

}  // namespace
}  // namespace glifora
