#include "platform/path.hpp"

#include <algorithm>
#include <cmath>

#include "platform/outline_raster.hpp"

namespace glifora::platform {

namespace {

std::size_t subpathStart(const std::vector<std::size_t>& ends) {
  return ends.empty() ? 0 : ends.back() + 1;
}

}  // namespace

void Path::moveTo(double x, double y) {
  if (open_ && points_.size() - subpathStart(ends_) == 1) {
    points_.pop_back();  // a move right after a move: the first one draws nothing
  } else if (open_) {
    ends_.push_back(points_.size() - 1);
  }
  points_.push_back({x, y, Kind::on});
  open_ = true;
  startX_ = lastX_ = x;
  startY_ = lastY_ = y;
}

// A segment with no subpath open starts one at the current point, which after
// a close is where the closed subpath began.
void Path::startIfNeeded() {
  if (open_) return;
  points_.push_back({lastX_, lastY_, Kind::on});
  open_ = true;
  startX_ = lastX_;
  startY_ = lastY_;
}

void Path::lineTo(double x, double y) {
  startIfNeeded();
  points_.push_back({x, y, Kind::on});
  lastX_ = x;
  lastY_ = y;
}

void Path::quadTo(double cx, double cy, double x, double y) {
  startIfNeeded();
  points_.push_back({cx, cy, Kind::quadratic});
  points_.push_back({x, y, Kind::on});
  lastX_ = x;
  lastY_ = y;
}

void Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  startIfNeeded();
  points_.push_back({c1x, c1y, Kind::cubic});
  points_.push_back({c2x, c2y, Kind::cubic});
  points_.push_back({x, y, Kind::on});
  lastX_ = x;
  lastY_ = y;
}

void Path::close() {
  if (!open_) return;
  ends_.push_back(points_.size() - 1);
  open_ = false;
  lastX_ = startX_;
  lastY_ = startY_;
}

bool Path::empty() const { return points_.empty(); }

std::vector<std::size_t> Path::subpathEnds() const {
  std::vector<std::size_t> ends = ends_;
  if (open_) ends.push_back(points_.size() - 1);
  return ends;
}

namespace {

// FreeType counts points and contours of an outline in shorts.
constexpr std::size_t kMaxOutlinePoints = FT_OUTLINE_POINTS_MAX;
constexpr std::size_t kMaxOutlineContours = FT_OUTLINE_CONTOURS_MAX;
// Points farther out than this many pixels are pulled in: the rasteriser
// refuses outlines reaching beyond it (its fixed point would overflow), and
// nothing that far away shows.
constexpr double kFarthest = 1 << 18;

FT_Pos fixed26Dot6(double v) {
  if (!std::isfinite(v)) v = v > 0 ? kFarthest : v < 0 ? -kFarthest : 0;
  return FT_Pos(std::lround(std::clamp(v, -kFarthest, kFarthest) * 64));
}

char tagOf(Path::Kind kind) {
  switch (kind) {
    case Path::Kind::quadratic: return FT_CURVE_TAG_CONIC;
    case Path::Kind::cubic: return FT_CURVE_TAG_CUBIC;
    case Path::Kind::on: break;
  }
  return FT_CURVE_TAG_ON;
}

// Outlines are filled as one FreeType outline, so the non-zero rule holds
// across all subpaths. A path beyond FreeType's counts is filled in runs of
// whole subpaths, each composited over the last (the rule then holds within
// a run); a single subpath beyond them is left out. False when the
// rasteriser refused a run.
bool darkenWithPath(const Path& path, int width, int height, std::uint8_t* pixels) {
  const std::vector<Path::Point>& points = path.points();
  std::vector<FT_Vector> vectors;
  std::vector<char> tags;
  std::vector<short> contours;
  bool drawn = true;
  auto flush = [&] {
    if (contours.empty()) return;
    FT_Outline outline{};
    outline.n_points = static_cast<decltype(outline.n_points)>(vectors.size());
    outline.n_contours = static_cast<decltype(outline.n_contours)>(contours.size());
    outline.points = vectors.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    outline.flags = FT_OUTLINE_NONE;  // non-zero winding
    drawn &= darkenWithOutline(outline, width, height, pixels);
    vectors.clear();
    tags.clear();
    contours.clear();
  };
  std::size_t first = 0;
  for (std::size_t last : path.subpathEnds()) {
    const std::size_t count = last + 1 - first;
    if (count > kMaxOutlinePoints) {
      first = last + 1;
      continue;
    }
    if (vectors.size() + count > kMaxOutlinePoints || contours.size() + 1 > kMaxOutlineContours) {
      flush();
    }
    for (std::size_t i = first; i <= last; ++i) {
      vectors.push_back({fixed26Dot6(points[i].x), fixed26Dot6(points[i].y)});
      tags.push_back(tagOf(points[i].kind));
    }
    contours.push_back(static_cast<short>(vectors.size() - 1));
    first = last + 1;
  }
  flush();
  return drawn;
}

}  // namespace

std::vector<std::uint8_t> fillGrey(const Path& path, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height), 255);
  if (!darkenWithPath(path, width, height, pixels.data())) return {};
  return pixels;
}

std::vector<std::uint8_t> fillRgba(const Path& path, int width, int height, double red,
                                   double green, double blue, double alpha) {
  if (width <= 0 || height <= 0) return {};
  // The coverage is drawn once in grey (255 - coverage) and then tinted.
  const std::vector<std::uint8_t> grey = fillGrey(path, width, height);
  if (grey.empty()) return {};
  auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  const double r = unit(red), g = unit(green), b = unit(blue), a = unit(alpha);
  std::vector<std::uint8_t> pixels(grey.size() * 4, 0);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const double ink = a * double(255 - grey[i]);  // premultiplied alpha, 0…255
    if (ink <= 0) continue;
    std::uint8_t* p = &pixels[i * 4];
    p[0] = std::uint8_t(std::lround(r * ink));
    p[1] = std::uint8_t(std::lround(g * ink));
    p[2] = std::uint8_t(std::lround(b * ink));
    p[3] = std::uint8_t(std::lround(ink));
  }
  return pixels;
}

}  // namespace glifora::platform
