#include "platform/path.hpp"

#include <gtest/gtest.h>

namespace glifora::platform {
namespace {

void rectangle(Path& p, double x0, double y0, double x1, double y1) {
  p.moveTo(x0, y0);
  p.lineTo(x1, y0);
  p.lineTo(x1, y1);
  p.lineTo(x0, y1);
  p.close();
}

std::uint8_t at(const std::vector<std::uint8_t>& grey, int width, int x, int row) {
  return grey[std::size_t(row) * width + x];
}

// y grows upwards from the bottom edge; the non-zero rule fills where
// subpaths overlap in the same direction and leaves a hole where an inner one
// runs the other way.
TEST(PathFill, GreyNonZeroWithTheOriginAtTheBottom) {
  Path p;
  rectangle(p, 0, 0, 4, 2);  // bottom-left, counter-clockwise
  rectangle(p, 2, 0, 6, 2);  // overlaps it in the same direction
  p.moveTo(10, 2);           // a ring: outer square one way, inner the other
  p.lineTo(16, 2);
  p.lineTo(16, 8);
  p.lineTo(10, 8);
  p.close();
  p.moveTo(12, 4);
  p.lineTo(12, 6);
  p.lineTo(14, 6);
  p.lineTo(14, 4);
  p.close();
  const int w = 20, h = 10;
  const std::vector<std::uint8_t> g = fillGrey(p, w, h);
  ASSERT_EQ(g.size(), std::size_t(w * h));
  EXPECT_EQ(at(g, w, 0, 9), 0);   // bottom row, top-down
  EXPECT_EQ(at(g, w, 3, 8), 0);   // the overlap
  EXPECT_EQ(at(g, w, 5, 9), 0);
  EXPECT_EQ(at(g, w, 6, 9), 255);
  EXPECT_EQ(at(g, w, 0, 7), 255);
  EXPECT_EQ(at(g, w, 10, 7), 0);  // the ring
  EXPECT_EQ(at(g, w, 12, 4), 255);  // its hole
  EXPECT_EQ(at(g, w, 13, 5), 255);
  EXPECT_EQ(at(g, w, 15, 2), 0);
  EXPECT_EQ(at(g, w, 16, 2), 255);

  // Half a pixel covered: half grey.
  Path half;
  rectangle(half, 0.5, 0, 1, 1);
  EXPECT_NEAR(fillGrey(half, 2, 1)[0], 128, 1);
  EXPECT_TRUE(fillGrey(p, 0, 5).empty());
}

// More points than one FreeType outline holds (a long line of a complex
// font): filled in runs, every pixel still drawn.
TEST(PathFill, PathsBeyondOneOutline) {
  Path p;
  const int w = 100, h = 90;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) rectangle(p, x, y, x + 1, y + 1);
  }
  ASSERT_GT(p.points().size(), 32767u);
  EXPECT_EQ(fillGrey(p, w, h), std::vector<std::uint8_t>(w * h, 0));
}

TEST(PathFill, RgbaPremultipliedOnTransparentGround) {
  Path p;
  rectangle(p, 0, 0, 2, 1);
  rectangle(p, 2.5, 0, 3, 1);  // half of the pixel at x = 2
  const double r = 0.114, g = 0.122, b = 0.137;
  const std::vector<std::uint8_t> full = fillRgba(p, 4, 1, r, g, b, 1);
  ASSERT_EQ(full.size(), 16u);
  const std::vector<std::uint8_t> ink = {29, 31, 35, 255};  // round(c × 255)
  EXPECT_EQ(std::vector<std::uint8_t>(full.begin(), full.begin() + 4), ink);
  EXPECT_EQ(std::vector<std::uint8_t>(full.begin() + 4, full.begin() + 8), ink);
  // Partly covered: colour × coverage, never above alpha.
  EXPECT_NEAR(full[11], 128, 2);
  EXPECT_NEAR(full[8], r * full[11], 1);
  EXPECT_LE(full[8], full[11]);
  const std::vector<std::uint8_t> empty = fillRgba(Path{}, 2, 2, 1, 1, 1, 1);
  EXPECT_EQ(empty, std::vector<std::uint8_t>(16, 0));
  // Alpha below 1 premultiplies.
  const std::vector<std::uint8_t> faint = fillRgba(p, 4, 1, 1, 0.5, 0, 0.5);
  EXPECT_EQ(std::vector<std::uint8_t>(faint.begin(), faint.begin() + 4),
            (std::vector<std::uint8_t>{128, 64, 0, 128}));
}

}  // namespace
}  // namespace glifora::platform
