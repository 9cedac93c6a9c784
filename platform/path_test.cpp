#include "platform/path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// Pixel-aligned rectangles, each filled one way or the other; a pixel is ink
// where their windings do not add up to zero.
struct Rectangle {
  int x0, y0, x1, y1;
  bool reversed = false;
};

void add(Path& p, const Rectangle& r) {
  if (!r.reversed) return rectangle(p, r.x0, r.y0, r.x1, r.y1);
  p.moveTo(r.x0, r.y0);
  p.lineTo(r.x0, r.y1);
  p.lineTo(r.x1, r.y1);
  p.lineTo(r.x1, r.y0);
  p.close();
}

// How many pixels of two drawings differ, or -1 if their sizes do.
long differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

std::vector<std::uint8_t> expectedFill(const std::vector<Rectangle>& rectangles, int width,
                                       int height) {
  std::vector<int> winding(std::size_t(width) * height, 0);
  for (const Rectangle& r : rectangles) {
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, height); ++y) {
      for (int x = std::max(r.x0, 0); x < std::min(r.x1, width); ++x) {
        winding[std::size_t(height - 1 - y) * width + x] += r.reversed ? -1 : 1;
      }
    }
  }
  std::vector<std::uint8_t> grey(winding.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = winding[i] != 0 ? 0 : 255;
  return grey;
}

std::vector<Rectangle> squaresInARow(int count, int y0, int y1) {
  std::vector<Rectangle> squares;
  for (int i = 0; i < count; ++i) squares.push_back({2 * i, y0, 2 * i + 1, y1});
  return squares;
}

// Rows crossing more edges than the rasteriser holds cells for at once (a
// long line of text, a wide preview), and outlines reaching far outside the
// bitmap: every pixel drawn as with a small path.
TEST(PathFill, WideRowsAndFarOutlines) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<Rectangle> rectangles;
  };
  std::vector<Case> cases = {
      {"400 squares in a row", 800, 3, squaresInARow(400, 0, 3)},
      {"squares across a preview's width", 8000, 2, squaresInARow(4000, 0, 2)},
      {"far beyond the edges", 10, 2, {{-1000000, 0, 1000000, 2}, {4, 0, 6, 1, true}}},
  };
  // A frame thousands of pixels wide around a row of squares, and a reversed
  // square over part of it: the winding holds across the whole row.
  Case frame{"a wide frame around squares", 3000, 8, {{0, 0, 3000, 8}, {2, 2, 2998, 6, true}}};
  for (Rectangle r : squaresInARow(1400, 3, 5)) {
    r.x0 += 100, r.x1 += 100;
    frame.rectangles.push_back(r);
  }
  frame.rectangles.push_back({1500, 0, 1600, 8, true});
  cases.push_back(frame);

  for (const Case& c : cases) {
    Path p;
    for (const Rectangle& r : c.rectangles) add(p, r);
    EXPECT_EQ(
        differing(fillGrey(p, c.width, c.height), expectedFill(c.rectangles, c.width, c.height)), 0)
        << c.name;
  }
}

// A round letter with a hole and an accent, in curves, `x` pixels from the
// left edge: about the size of a letter drawn at 64 pixels.
void roundLetter(Path& p, double x) {
  auto ring = [&](double cx, double cy, double r, bool reversed) {
    const double k = r / std::cos(std::numbers::pi / 8);  // the control points of 8 arcs
    const double d = reversed ? -1 : 1;
    p.moveTo(cx + r, cy);
    for (int i = 1; i <= 8; ++i) {
      const double mid = d * (i - 0.5) * std::numbers::pi / 4, end = d * i * std::numbers::pi / 4;
      p.quadTo(cx + k * std::cos(mid), cy + k * std::sin(mid), cx + r * std::cos(end),
               cy + r * std::sin(end));
    }
    p.close();
  };
  ring(x + 30, 35, 25, false);
  ring(x + 30, 35, 15, true);
  p.moveTo(x + 12, 80);  // the accent, a crescent
  p.quadTo(x + 30, 55, x + 48, 80);
  p.lineTo(x + 44, 80);
  p.quadTo(x + 30, 64, x + 16, 80);
  p.close();
}

// A line of 79 such letters, about 8000 pixels wide, each drawn exactly as
// the letter alone.
TEST(PathFill, LongLinesOfCurvedLetters) {
  const int advance = 101, count = 79, height = 90;
  Path alone;
  roundLetter(alone, 0);
  const std::vector<std::uint8_t> letter = fillGrey(alone, advance, height);
  Path line;
  for (int i = 0; i < count; ++i) roundLetter(line, i * advance);
  const int width = advance * count;
  const std::vector<std::uint8_t> drawn = fillGrey(line, width, height);
  ASSERT_EQ(drawn.size(), std::size_t(width) * height);
  for (int i = 0; i < count; ++i) {
    std::vector<std::uint8_t> copy;
    for (int row = 0; row < height; ++row) {
      const auto start = drawn.begin() + std::ptrdiff_t(row) * width + i * advance;
      copy.insert(copy.end(), start, start + advance);
    }
    EXPECT_EQ(differing(copy, letter), 0) << "letter " << i;
  }
  EXPECT_LT(*std::min_element(letter.begin(), letter.end()), 128);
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
