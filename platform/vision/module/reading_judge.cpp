// The judge of readings: pieces of ink found once per picture, and each
// reading weighed against them.
#include "platform/vision/module/reading_judge.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace glifora::platform {
namespace {

// The longer side of the copy whose ink pieces are found, how much darker
// (or lighter) than the mean of its neighbourhood a pixel is ink, the
// smallest piece in pixels, and the largest share of the picture a piece's
// box may cover and still be lettering.
constexpr double kInkSide = 2400;
constexpr int kInkContrast = 12;
// How far from the ground's grey a pixel strays when it is ink.
constexpr int kStray = 32;
constexpr int kMinPieceArea = 8;
constexpr double kMaxPieceShare = 0.5;
// A piece wider than high that fills this share of its box is solid: a bar.
constexpr double kSolidShare = 0.9;
// Pieces overlapping across this share of the narrower one's width are one
// letter; a letter is at least this share of its line's height high, and the
// narrowest takes this share of it across.
constexpr double kJoinedOverlap = 0.5;
constexpr double kLetterShare = 0.25;
constexpr double kNarrowest = 0.2;
// Pieces at least this share of a line's height high, and of its median
// piece's, are lettering as prominent as its own.
constexpr double kProminentShare = 0.4;
constexpr double kProminentPiece = 0.7;
// A reading is good when its score is at least kGoodReading and the trust
// in its main line at least kSureReading.
constexpr double kSureReading = 0.75;
// The least weight of a line's trust in its reading's score.
constexpr double kTrustFloor = 0.25;

}  // namespace

std::size_t letterCount(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      count += std::isalnum(c) != 0;
    } else if (c >= 0xC0) {
      ++count;  // the lead byte of a code point beyond ASCII
    }
  }
  return count;
}

Ink::Ink(const Image& image) {
  const double scale = std::min(1.0, kInkSide / double(std::max(image.width, image.height)));
  width_ = std::max(1, int(std::lround(image.width * scale)));
  height_ = std::max(1, int(std::lround(image.height * scale)));
  scale_ = double(width_) / image.width;
  try {
    std::vector<std::uint8_t> grey = greyScaled(image, width_, height_);
    cv::Mat picture(height_, width_, CV_8UC1, grey.data()), smooth, ink;
    cv::medianBlur(picture, smooth, 3);
    // The ground is the grey of the picture's edges; the ink lies on the
    // side of it that more pixels stray far to (uneven light and grain
    // stray to both).
    std::vector<std::uint8_t> edges;
    for (int x = 0; x < width_; ++x) {
      edges.push_back(grey[std::size_t(x)]);
      edges.push_back(grey[std::size_t(height_ - 1) * width_ + x]);
    }
    for (int y = 0; y < height_; ++y) {
      edges.push_back(grey[std::size_t(y) * width_]);
      edges.push_back(grey[std::size_t(y) * width_ + width_ - 1]);
    }
    std::nth_element(edges.begin(), edges.begin() + std::ptrdiff_t(edges.size() / 2), edges.end());
    const int groundGrey = edges[edges.size() / 2];
    std::size_t lighter = 0, darker = 0;
    for (const std::uint8_t v : grey) {
      lighter += v > groundGrey + kStray;
      darker += v + kStray < groundGrey;
    }
    const bool lightInk = lighter > darker;
    const int window = std::max(15, (std::min(width_, height_) / 2) | 1);
    cv::Mat ground;
    cv::blur(smooth, ground, cv::Size(window, window), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Mat difference;
    if (lightInk) {
      cv::subtract(smooth, ground, difference, cv::noArray(), CV_16S);
    } else {
      cv::subtract(ground, smooth, difference, cv::noArray(), CV_16S);
    }
    ink = difference > kInkContrast;
    // Far from the ground, for telling solid bars from letters (the
    // threshold against the neighbourhood keeps only a large shape's rim).
    cv::Mat far = lightInk ? smooth > groundGrey + kStray : smooth < groundGrey - kStray;
    cv::Mat farSums;
    cv::integral(far / 255, farSums, CV_32S);
    auto farCount = [&](int x0, int y0, int x1, int y1) {
      return farSums.at<int>(y1, x1) - farSums.at<int>(y0, x1) - farSums.at<int>(y1, x0) +
             farSums.at<int>(y0, x0);
    };
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    const double whole = double(width_) * height_;
    for (int i = 1; i < n; ++i) {
      const int* st = stats.ptr<int>(i);
      const Piece piece{st[cv::CC_STAT_LEFT], st[cv::CC_STAT_TOP],
                        st[cv::CC_STAT_LEFT] + st[cv::CC_STAT_WIDTH],
                        st[cv::CC_STAT_TOP] + st[cv::CC_STAT_HEIGHT], st[cv::CC_STAT_AREA]};
      // Specks, and frames or grounds wider than any lettering.
      if (piece.area < kMinPieceArea || piece.y1 - piece.y0 < 3) continue;
      if (double(piece.x1 - piece.x0) * (piece.y1 - piece.y0) > kMaxPieceShare * whole) continue;
      inked_ = true;
      // Solid bars and blocks wider than high are rules and boxes, not
      // letters.
      const int w = piece.x1 - piece.x0, h = piece.y1 - piece.y0;
      if (w > h && farCount(piece.x0, piece.y0, piece.x1, piece.y1) >= kSolidShare * w * h) {
        continue;
      }
      pieces_.push_back(piece);
    }
  } catch (const cv::Exception&) {
    pieces_.clear();
    inked_ = false;
  }
}

bool Ink::inkless(const RecognizedLine& line) const {
  if (!inked_) return false;
  const Box box = boxOf(line);
  return std::none_of(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return box.holds(p); });
}

double Ink::medianHeight() const {
  if (pieces_.empty()) return 0;
  std::vector<int> heights;
  for (const Piece& p : pieces_) heights.push_back(p.y1 - p.y0);
  std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2),
                   heights.end());
  return heights[heights.size() / 2] / scale_;
}

double Ink::trust(const RecognizedLine& line) const {
  const std::size_t letters = letterCount(line.readings.front());
  if (letters == 0) return 0;
  const Box box = boxOf(line);
  const double lineHeight = heightOf(line);
  // The pieces in the line, those overlapping across most of the narrower
  // one's width joined (dots, accents, broken strokes) into letters.
  std::vector<Box> shapes;
  for (const Piece& p : pieces_) {
    if (box.holds(p)) shapes.push_back({double(p.x0), double(p.y0), double(p.x1), double(p.y1)});
  }
  std::sort(shapes.begin(), shapes.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
  std::vector<Box> joined;
  for (const Box& b : shapes) {
    if (!joined.empty()) {
      Box& last = joined.back();
      const double overlap = std::min(last.x1, b.x1) - std::max(last.x0, b.x0);
      if (overlap >= kJoinedOverlap * std::min(last.x1 - last.x0, b.x1 - b.x0)) {
        last = {std::min(last.x0, b.x0), std::min(last.y0, b.y0), std::max(last.x1, b.x1),
                std::max(last.y1, b.y1)};
        continue;
      }
    }
    joined.push_back(b);
  }
  // Punctuation and specks are not counted among the letters read.
  std::erase_if(joined, [&](const Box& b) { return b.y1 - b.y0 < kLetterShare * lineHeight; });
  double room = 0;  // the most letters the pieces could hold
  for (const Box& b : joined) room += std::max(1.0, (b.x1 - b.x0) / (kNarrowest * lineHeight));
  double agreement = 1;
  if (!joined.empty() && joined.size() > letters) agreement *= double(letters) / joined.size();
  if (!joined.empty() && double(letters) > room) agreement *= room / double(letters);
  return line.confidence * agreement;
}

double Ink::explained(const RecognizedLine& line, bool elsewhere) const {
  const Box box = boxOf(line);
  const double least = prominence(line);
  double inside = 0, outside = 0, all = 0;
  for (const Piece& p : pieces_) {
    if (p.y1 - p.y0 < least) continue;
    all += p.area;
    const double cy = (p.y0 + p.y1) / 2.0;
    if (box.holds(p)) {
      inside += p.area;
    } else if (cy < box.y0 || cy > box.y1) {
      outside += p.area;
    }
  }
  if (all <= 0) return 0;
  return (elsewhere ? outside : inside) / all;
}

std::optional<std::array<int, 4>> Ink::unread(const RecognizedLine& line) const {
  const Box box = boxOf(line);
  const double least = prominence(line);
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const Piece& p : pieces_) {
    const double cy = (p.y0 + p.y1) / 2.0;
    if (p.y1 - p.y0 < least || box.holds(p) || (cy >= box.y0 && cy <= box.y1)) continue;
    x0 = std::min(x0, p.x0);
    y0 = std::min(y0, p.y0);
    x1 = std::max(x1, p.x1);
    y1 = std::max(y1, p.y1);
  }
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  // The margin stops short of the line.
  const int pad = (y1 - y0) / 2;
  int top = std::max(0, y0 - pad), bottom = std::min(height_, y1 + pad);
  if (y1 <= box.y0) bottom = std::min(bottom, int(box.y0));
  if (y0 >= box.y1) top = std::max(top, int(std::ceil(box.y1)));
  auto back = [&](int v) { return int(std::lround(v / scale_)); };
  return std::array<int, 4>{back(std::max(0, x0 - pad)), back(top), back(std::min(width_, x1 + pad)),
                            back(bottom)};
}

double Ink::prominence(const RecognizedLine& line) const {
  const Box box = boxOf(line);
  std::vector<int> own;
  for (const Piece& p : pieces_) {
    if (box.holds(p)) own.push_back(p.y1 - p.y0);
  }
  if (own.empty()) return heightOf(line);
  std::nth_element(own.begin(), own.begin() + std::ptrdiff_t(own.size() / 2), own.end());
  return std::max(kProminentShare * heightOf(line), kProminentPiece * own[own.size() / 2]);
}

double Ink::heightOf(const RecognizedLine& line) const {
  auto edge = [&](Point a, Point b) {
    return std::hypot((a.x - b.x) * width_, (a.y - b.y) * height_);
  };
  return std::max(1.0, (edge(line.topLeft, line.bottomLeft) + edge(line.topRight, line.bottomRight)) / 2);
}

Ink::Box Ink::boxOf(const RecognizedLine& line) const {
  return {line.box.minX * width_, (1 - line.box.maxY) * height_, line.box.maxX * width_,
          (1 - line.box.minY) * height_};
}

Judged judged(std::vector<RecognizedLine> lines, const Ink& ink) {
  Judged out;
  if (lines.empty()) return out;
  std::size_t chosen = lines.size();
  for (bool anyLength : {false, true}) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!anyLength && letterCount(lines[i].readings.front()) <= 2) continue;
      if (chosen == lines.size() || lines[i].box.height() > lines[chosen].box.height()) chosen = i;
    }
    if (chosen < lines.size()) break;
  }
  for (RecognizedLine& line : lines) line.confidence = ink.trust(line);
  const double share = ink.explained(lines[chosen]);
  out.score = (kTrustFloor + (1 - kTrustFloor) * lines[chosen].confidence) * share * share;
  out.elsewhere = ink.explained(lines[chosen], true);
  out.chosen = chosen;
  out.good = out.score >= kGoodReading && lines[chosen].confidence >= kSureReading;
  out.lines = std::move(lines);
  return out;
}

}  // namespace glifora::platform
