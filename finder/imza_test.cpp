#include <gtest/gtest.h>

#include "finder/bufont.hpp"
#include "finder/test_gorsel.hpp"

namespace glifora {
namespace {

using test::beyaz;
using test::boya;
using test::halka;

TEST(Doku, HolesOfOAndC) {
  BuFont::Gri g = beyaz(60, 30);
  halka(g, 0, 0, 24, 30, 4);          // O: counter 16 × 22
  halka(g, 30, 0, 24, 30, 4, true);   // C: counter opens to the box edge
  const BuFont::Doku o = BuFont::doku(g, {0, 0, 24, 30});
  EXPECT_EQ(o.delik, 1);
  EXPECT_EQ(o.ink, 24 * 30 - 16 * 22);
  EXPECT_EQ(BuFont::doku(g, {30, 0, 24, 30}).delik, 0);
  // A counter below the minimum size (3 pixels for a box under 67 high) is no hole.
  BuFont::Gri kucuk = beyaz(5, 4);
  halka(kucuk, 0, 0, 5, 4, 1);  // counter 3 × 2 = 6 pixels
  EXPECT_EQ(BuFont::doku(kucuk, {0, 0, 5, 4}).delik, 1);
  BuFont::Gri dar = beyaz(3, 4);
  halka(dar, 0, 0, 3, 4, 1);  // counter 1 × 2 = 2 pixels
  EXPECT_EQ(BuFont::doku(dar, {0, 0, 3, 4}).delik, 0);
}

TEST(Doku, OutlineCount) {
  BuFont::Gri g = beyaz(4, 4);
  boya(g, 1, 1, 2, 2);  // a 2 × 2 square: 2 left edges + 2 top edges
  EXPECT_EQ(BuFont::doku(g, {0, 0, 4, 4}).cevre, 4);
  // Pixels in the box's first row and column count their outside neighbours.
  EXPECT_EQ(BuFont::doku(g, {1, 1, 2, 2}).cevre, 4);
}

TEST(HarfKutulari, MergesByShareOfColumns) {
  // A small i: the dot over the stem joins it.
  BuFont::Gri i = beyaz(20, 40);
  boya(i, 8, 2, 4, 4);
  boya(i, 8, 10, 4, 28);
  EXPECT_EQ(BuFont::harfKutulari(i, {0, 0, 20, 40}).size(), 1u);

  struct Durum {
    std::int64_t ikinciX;  // left column of a 4 wide piece beside one at columns 0..9
    std::size_t kutu;
  };
  // Columns 0..9 and a piece of 5 columns: sharing 2 (< half of 5) stays apart,
  // sharing 3 merges; a piece beyond shares nothing.
  for (const Durum& d : {Durum{8, 2}, Durum{7, 1}, Durum{12, 2}}) {
    BuFont::Gri g = beyaz(30, 40);
    boya(g, 0, 20, 10, 10);
    boya(g, d.ikinciX, 2, 5, 10);
    EXPECT_EQ(BuFont::harfKutulari(g, {0, 0, 30, 40}).size(), d.kutu) << d.ikinciX;
  }
  // Exactly half of the narrower piece's columns (4 wide, 2 shared) stays apart.
  BuFont::Gri yari = beyaz(30, 40);
  boya(yari, 0, 20, 10, 10);
  boya(yari, 8, 2, 4, 10);
  EXPECT_EQ(BuFont::harfKutulari(yari, {0, 0, 30, 40}).size(), 2u);
}

TEST(HarfKutulari, DropsSpecksAndReportsImageCoordinates) {
  for (const auto& [boy, enAz] : std::vector<std::pair<std::int64_t, std::int64_t>>{{70, 2}, {200, 20}}) {
    BuFont::Gri g = beyaz(100, boy + 10);
    boya(g, 10, 5, 20, boy);         // a letter
    boya(g, 50, 5, 1, enAz - 1);     // a speck just below the minimum
    boya(g, 70, 5, 1, enAz);         // a piece just at it
    const auto kutular = BuFont::harfKutulari(g, {5, 5, 90, boy});
    ASSERT_EQ(kutular.size(), 2u) << boy;
    EXPECT_EQ(kutular[0], (BuFont::Kutu{10, 5, 20, boy}));
    EXPECT_EQ(kutular[1].x, 70);
  }
}

TEST(HarfBilgi, GridWidthFromAspect) {
  const std::vector<std::pair<BuFont::Kutu, std::int64_t>> durumlar = {
      {{0, 0, 10, 64}, 5}, {{0, 0, 1, 40}, 4}, {{0, 0, 400, 40}, 96}, {{0, 0, 32, 32}, 32}};
  BuFont::Gri g = beyaz(400, 64);
  boya(g, 0, 0, 400, 64);
  for (const auto& [k, W] : durumlar) {
    const BuFont::HarfSorgu h = BuFont::harfBilgi(g, {k}, 0, 64);
    ASSERT_EQ(h.harfler.size(), 1u);
    EXPECT_EQ(h.harfler[0].W, W);
    EXPECT_EQ(h.harfler[0].izgara.size(), std::size_t(W * BuFont::HH));
  }
  const std::vector<std::int64_t> Wler = {7};
  EXPECT_EQ(BuFont::harfBilgi(g, {{0, 0, 10, 64}}, 0, 64, &Wler).harfler[0].W, 7);
  const BuFont::HarfSorgu bos = BuFont::harfBilgi(g, {}, 0, 64);
  EXPECT_TRUE(bos.harfler.empty());
  EXPECT_EQ(bos.kalin, 0);
  EXPECT_EQ(bos.delik, 0);
}

TEST(HarfBilgi, PositionAndThicknessAgainstReference) {
  BuFont::Gri g = beyaz(40, 40);
  boya(g, 0, 10, 10, 20);
  const BuFont::HarfSorgu h = BuFont::harfBilgi(g, {{0, 10, 10, 20}}, 0, 40);
  EXPECT_FLOAT_EQ(h.harfler[0].ust, 0.25f);
  EXPECT_FLOAT_EQ(h.harfler[0].boy, 0.5f);
  EXPECT_FLOAT_EQ(h.harfler[0].oran, 0.5f);
  EXPECT_FLOAT_EQ(h.harfler[0].dolu, 1.0f);
  // 200 ink, outline 10 + 20: (2 · 200 / 30) / 40.
  EXPECT_FLOAT_EQ(h.kalin, (2.0f * 200 / 30) / 40);
}

TEST(Kenar, FlatGridsHaveNoEdges) {
  EXPECT_EQ(BuFont::kenar(std::vector<float>(12, 0.7f), 4, 3), std::vector<float>(12, 0.0f));
  EXPECT_EQ(BuFont::kenar({0.9f}, 1, 1), std::vector<float>{0.0f});
  // A step between columns 1 and 2 of a 4 × 1 grid: magnitudes 0, 1, 1, 0,
  // then averaged over the horizontal neighbours.
  const std::vector<float> k = BuFont::kenar({0, 0, 1, 1}, 4, 1);
  EXPECT_FLOAT_EQ(k[0], 0.5f);
  EXPECT_FLOAT_EQ(k[1], 2.0f / 3);
}

TEST(Ozellik, DensityAndBlur) {
  BuFont::Gri g = beyaz(4, 2);
  boya(g, 0, 0, 2, 2);  // left half black
  EXPECT_EQ(BuFont::ozellik(g, {0, 0, 4, 2}, 2, 1), (std::vector<float>{1, 0}));
  // One row: the blur averages horizontal neighbours only.
  const std::vector<float> b = BuFont::ozellik(g, {0, 0, 4, 2}, 4, 1, true);
  EXPECT_FLOAT_EQ(b[0], 1.0f);
  EXPECT_FLOAT_EQ(b[1], 2.0f / 3);
  EXPECT_FLOAT_EQ(b[3], 0.0f);
  // More cells than pixels: cells repeat pixels instead of staying empty.
  EXPECT_EQ(BuFont::ozellik(g, {0, 0, 2, 1}, 4, 2), std::vector<float>(8, 1.0f));
}

TEST(Imza, WordSignature) {
  BuFont::Gri g = beyaz(60, 30);
  halka(g, 0, 0, 24, 30, 4);
  halka(g, 30, 0, 24, 30, 4);
  const BuFont::Imza s = BuFont::imza(g, {0, 0, 54, 30}, 2, 16, 8);
  EXPECT_FLOAT_EQ(s.delik, 1.0f);  // two holes, two letters
  EXPECT_FLOAT_EQ(s.dolu, float(2 * (24 * 30 - 16 * 22)) / (54 * 30));
  EXPECT_EQ(s.kenar.size(), 16u * 8);
}

}  // namespace
}  // namespace glifora
