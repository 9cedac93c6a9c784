/*
 * Checks the inside test of outlines against small polygons whose answers can be worked out by
 * hand. Two helpers build the shapes: one lists a rectangle's corners in either direction, the
 * other wraps contours into an outline.
 */
#include "platform/outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace glifora::platform {
namespace {

// Corners run counter-clockwise with y up, giving a winding of +1 inside; reversing them gives -1.
std::vector<Point> square(double x0, double y0, double x1, double y1, bool clockwise = false) {
  std::vector<Point> p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (clockwise) std::reverse(p.begin(), p.end());
  return p;
}

Outline outline(std::vector<std::vector<Point>> contours) {
  Outline o;
  o.contours = std::move(contours);
  // A square is a move, three lines and a close, hence 5. The inside test does not read this
  // count.
  o.elementCount = 5 * static_cast<int>(o.contours.size());
  return o;
}

TEST(Outline, NonZeroWinding) {
  struct Case {
    const char* what;
    Outline shape;
    Point p;
    bool inside;
  };
  // Windings add up across contours: at (5, 5) the opposite inner square gives 1 - 1 = 0, outside,
  // while the one wound the same way gives 2, inside. On the triangle, the right slope is at x = 6
  // when y = 8, so (8, 8) lies beyond it.
  const Case cases[] = {
      {"counter-clockwise square", outline({square(0, 0, 10, 10)}), {5, 5}, true},
      {"clockwise square", outline({square(0, 0, 10, 10, true)}), {5, 5}, true},
      {"outside to the left", outline({square(0, 0, 10, 10)}), {-1, 5}, false},
      {"outside above", outline({square(0, 0, 10, 10)}), {5, 11}, false},
      {"hole wound the other way",
       outline({square(0, 0, 10, 10), square(3, 3, 7, 7, true)}),
       {5, 5},
       false},
      {"inner square wound the same way (even-odd would call it a hole)",
       outline({square(0, 0, 10, 10), square(3, 3, 7, 7)}),
       {5, 5},
       true},
      {"overlap of two contours",
       outline({square(0, 0, 6, 6), square(4, 4, 10, 10)}),
       {5, 5},
       true},
      {"between the ring's sides",
       outline({square(0, 0, 10, 10), square(3, 3, 7, 7, true)}),
       {1, 5},
       true},
      {"triangle, inside", outline({{{0, 0}, {10, 0}, {5, 10}}}), {5, 4}, true},
      {"triangle, beside the slope", outline({{{0, 0}, {10, 0}, {5, 10}}}), {8, 8}, false},
      {"degenerate contours are ignored", outline({{{0, 0}, {10, 10}}, {}}), {5, 5}, false},
      {"no contours", Outline{}, {0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shape.contains(c.p), c.inside) << c.what;
}

// Both directions are tried because upward and downward edges take separate branches in
// `contains`, and the edge rule has to agree in each.
TEST(Outline, PointsOnEdgesBelongToTheLeftAndBottom) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    Outline box = outline({square(0, 0, 10, 10, clockwise)});
    EXPECT_TRUE(box.contains({0, 5}));    // left edge
    EXPECT_TRUE(box.contains({5, 0}));    // bottom edge
    EXPECT_TRUE(box.contains({0, 0}));    // bottom-left corner
    EXPECT_FALSE(box.contains({10, 5}));  // right edge
    EXPECT_FALSE(box.contains({5, 10}));  // top edge
    EXPECT_FALSE(box.contains({10, 10}));
  }
  // Of two squares side by side, exactly one owns a point on their shared edge.
  Outline left = outline({square(0, 0, 10, 10)});
  // The point (10, 5) is on the right edge of the first square and the left edge of the second, so
  // the second owns it.
  Outline right = outline({square(10, 0, 20, 10)});
  EXPECT_NE(left.contains({10, 5}), right.contains({10, 5}));
}

}  // namespace
}  // namespace glifora::platform
