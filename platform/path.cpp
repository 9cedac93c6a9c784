#include "platform/path.hpp"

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

std::vector<std::uint8_t> fillGrey(const Path&, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return std::vector<std::uint8_t>(std::size_t(width) * height, 255);
}

std::vector<std::uint8_t> fillRgba(const Path&, int width, int height, double, double, double,
                                   double) {
  if (width <= 0 || height <= 0) return {};
  return std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0);
}

}  // namespace glifora::platform
