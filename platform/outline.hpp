// Glyph outlines as plain geometry: the element count of the path, its tight
// bounds and the contours flattened into polygons for inside tests. This is
// the project's one point-in-outline helper.
#pragma once

#include <vector>

namespace glifora::platform {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
  double midX() const { return (minX + maxX) / 2; }
  double midY() const { return (minY + maxY) / 2; }
};

struct Outline {
  // Smallest rectangle holding every point of the curves (control points of
  // curves not counted).
  Rect bounds;
  // Path elements as a drawing path lists them: each move, line, quadratic,
  // cubic and close counts 1.
  int elementCount = 0;
  // Closed polygons approximating the contours, in font units.
  std::vector<std::vector<Point>> contours;

  bool empty() const { return elementCount == 0; }
  // Inside test under the non-zero winding rule. A point exactly on an edge
  // is inside on a region's left or bottom edge, outside on its right or top.
  bool contains(Point p) const;
};

}  // namespace glifora::platform
