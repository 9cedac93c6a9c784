// Vector paths and their anti-aliased fill, on FreeType's rasteriser: the
// finder draws catalog outlines with this and library fonts through
// DrawingFont, and both end in the same rasteriser (outline_raster.hpp), so
// the two drawings of a letter are comparable pixel for pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glifora::platform {

// A mutable outline of subpaths (move, line, quadratic, cubic, close) in a
// y-up coordinate space, in pixels once it is filled.
class Path {
 public:
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void quadTo(double cx, double cy, double x, double y);
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void close();
  bool empty() const;

  // Kept in the rasteriser's form: points with their kind (on the curve,
  // quadratic control, cubic control) and the last point of each subpath.
  enum class Kind : std::uint8_t { on, quadratic, cubic };
  struct Point {
    double x = 0, y = 0;
    Kind kind = Kind::on;
  };
  const std::vector<Point>& points() const { return points_; }
  // Index of the last point of each finished or open subpath.
  std::vector<std::size_t> subpathEnds() const;

 private:
  void startIfNeeded();
  std::vector<Point> points_;
  std::vector<std::size_t> ends_;  // last point of each closed subpath
  bool open_ = false;              // a subpath is being built after ends_.back()
  double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
};

// Fills the path with anti-aliasing and the non-zero rule, y up with y = 0
// the bitmap's bottom edge.
// Grey: top-down 8-bit, one byte per pixel, rows of exactly `width` bytes,
// white ground, black ink. Empty when width or height is not positive, or
// when FreeType cannot start or refuses the outline.
std::vector<std::uint8_t> fillGrey(const Path& path, int width, int height);
// RGBA: top-down, 8 bits per channel, premultiplied alpha, transparent
// ground, the path in the colour (components 0…1, clamped); empty as grey.
std::vector<std::uint8_t> fillRgba(const Path& path, int width, int height,
                                   double red, double green, double blue, double alpha);

}  // namespace glifora::platform
