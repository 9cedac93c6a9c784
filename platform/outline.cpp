#include "platform/outline.hpp"

namespace glifora::platform {

// Winding number of the polygons around p. Edges are half-open in y and a
// crossing counts only when the edge lies strictly to the right of p, so a
// point on a region's left or bottom edge is inside and one on its right or
// top edge is outside, as pixel centres are in a rasteriser; two regions that
// share an edge therefore never both claim a point on it.
bool Outline::contains(Point p) const {
  int winding = 0;
  for (const auto& polygon : contours) {
    const std::size_t n = polygon.size();
    if (n < 3) continue;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point& a = polygon[j];
      const Point& b = polygon[i];
      // > 0 when p lies left of the directed edge a -> b.
      double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y) {
        if (b.y > p.y && side > 0) ++winding;  // upward edge right of p
      } else if (b.y <= p.y && side < 0) {
        --winding;  // downward edge right of p
      }
    }
  }
  return winding != 0;
}

}  // namespace glifora::platform
