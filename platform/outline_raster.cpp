#include "platform/outline_raster.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace glifora::platform {

namespace {

struct Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

// The rasteriser keeps the cells of a band of rows in a fixed pool (about
// 680 in FreeType's default build) and halves the band when they overflow;
// a single row with more cells than that fails the whole outline with
// Raster_Overflow. Clipped to a strip, a row holds at most the strip's width
// plus one cells, so wide outlines are drawn strip by strip; a FreeType built
// with a smaller pool still overflows, and the strip is then halved.
// Narrow strips are also faster: the rasteriser walks the outline again for
// every band of rows its pool holds, so a pass costs about the square of its
// width. 128 pixels measured best for lines of letters at 64 to 140 pixels.
constexpr int kStripWidth = 128;

// A pixel box, y up from the bitmap's bottom edge, ends excluded.
struct Box {
  int x0, y0, x1, y1;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// The coverage of one strip, kept apart until the strip is drawn whole: a
// pass that overflows has already handed over some rows, and redoing them
// over the bitmap would darken them twice.
struct StripCoverage {
  Box box;
  std::vector<std::uint8_t> cells;  // row by row from the box's bottom
};

void recordSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* strip = static_cast<StripCoverage*>(user);
  const Box& b = strip->box;
  if (y < b.y0 || y >= b.y1) return;
  std::uint8_t* row = strip->cells.data() + std::size_t(y - b.y0) * b.width();
  for (int i = 0; i < count; ++i) {
    const int start = std::max<int>(spans[i].x, b.x0);
    const int end = std::min<int>(spans[i].x + spans[i].len, b.x1);
    if (start < end) std::fill(row + (start - b.x0), row + (end - b.x0), spans[i].coverage);
  }
}

void composite(const StripCoverage& strip, int height, std::uint8_t* pixels, int width) {
  const Box& b = strip.box;
  for (int y = b.y0; y < b.y1; ++y) {
    const std::uint8_t* coverage = strip.cells.data() + std::size_t(y - b.y0) * b.width();
    // The rasteriser counts rows from the bottom, the bitmap from the top.
    std::uint8_t* line = pixels + std::size_t(height - 1 - y) * width + b.x0;
    // Branch-free, so that it vectorises: no coverage leaves a pixel as it
    // is, (v × 255 + 127) / 255 being v, and the products fit in 16 bits.
    for (int x = 0; x < b.width(); ++x) {
      line[x] = std::uint8_t(std::uint16_t(line[x] * std::uint16_t(255 - coverage[x]) + 127) / 255);
    }
  }
}

// The horizontal reach of each contour, in 26.6.
struct Reach {
  FT_Pos left, right;
};

std::vector<Reach> contourReaches(const FT_Outline& outline) {
  std::vector<Reach> reaches;
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    Reach r{outline.points[first].x, outline.points[first].x};
    for (int i = first; i <= last; ++i) {
      r.left = std::min(r.left, outline.points[i].x);
      r.right = std::max(r.right, outline.points[i].x);
    }
    reaches.push_back(r);
    first = last + 1;
  }
  return reaches;
}

// Draws the outline within one strip of the bitmap. Only the contours that
// reach into the strip go to the rasteriser: a closed contour wholly left of
// it adds nothing to the winding there, and one wholly right is clipped.
class StripDrawer {
 public:
  StripDrawer(FT_Library library, const FT_Outline& outline, const FT_BBox& bounds, int width,
              int height, std::uint8_t* pixels)
      : library_(library),
        outline_(outline),
        bounds_(bounds),
        width_(width),
        height_(height),
        pixels_(pixels) {}

  // False when the rasteriser fails for another reason than its pool.
  bool draw(const Box& box) {
    const FT_Outline* part = partWithin(box);
    if (!part) return true;
    coverage_.box = box;
    coverage_.cells.assign(std::size_t(box.width()) * box.height(), 0);
    FT_Raster_Params params{};
    params.source = part;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = recordSpans;
    params.user = &coverage_;
    params.clip_box = {box.x0, box.y0, box.x1, box.y1};
    const FT_Error error = FT_Outline_Render(library_, const_cast<FT_Outline*>(part), &params);
    if (error == FT_Err_Ok) {
      composite(coverage_, height_, pixels_, width_);
      return true;
    }
    if (error != FT_Err_Raster_Overflow || box.width() == 1) return false;
    const int middle = box.x0 + box.width() / 2;
    return draw({box.x0, box.y0, middle, box.y1}) && draw({middle, box.y0, box.x1, box.y1});
  }

 private:
  // The outline itself when every contour reaches into the box, a copy of
  // those that do otherwise, null when none does.
  const FT_Outline* partWithin(const Box& box) {
    const FT_Pos left = FT_Pos(box.x0) * 64, right = FT_Pos(box.x1) * 64;
    if (left <= bounds_.xMin && right >= bounds_.xMax) return &outline_;
    if (reaches_.empty()) reaches_ = contourReaches(outline_);
    auto within = [&](const Reach& r) { return r.right > left && r.left < right; };
    if (std::all_of(reaches_.begin(), reaches_.end(), within)) return &outline_;
    points_.clear();
    tags_.clear();
    contours_.clear();
    int first = 0;
    for (int c = 0; c < outline_.n_contours; ++c) {
      const int last = outline_.contours[c];
      if (within(reaches_[std::size_t(c)])) {
        points_.insert(points_.end(), outline_.points + first, outline_.points + last + 1);
        tags_.insert(tags_.end(), outline_.tags + first, outline_.tags + last + 1);
        contours_.push_back(static_cast<short>(points_.size() - 1));
      }
      first = last + 1;
    }
    if (contours_.empty()) return nullptr;
    part_ = outline_;
    part_.n_points = static_cast<decltype(part_.n_points)>(points_.size());
    part_.n_contours = static_cast<decltype(part_.n_contours)>(contours_.size());
    part_.points = points_.data();
    part_.tags = tags_.data();
    part_.contours = contours_.data();
    return &part_;
  }

  FT_Library library_;
  const FT_Outline& outline_;
  FT_BBox bounds_;
  std::vector<Reach> reaches_;  // once a strip leaves some contours out
  int width_, height_;
  std::uint8_t* pixels_;
  StripCoverage coverage_;
  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<short> contours_;
  FT_Outline part_{};
};

}  // namespace

FT_Library threadFreeType() {
  thread_local Library library;
  return library.ft;
}

ThreadFace::ThreadFace(const std::string& path, long index)
    : file(MappedFile::open(path, /*populate=*/false)) {
  FT_Library library = threadFreeType();
  if (!library || !file ||
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file->bytes().data()),
                         static_cast<FT_Long>(file->bytes().size()), index, &face) != 0) {
    face = nullptr;
  }
}

ThreadFace::~ThreadFace() {
  if (face) FT_Done_Face(face);
}

bool darkenWithOutline(const FT_Outline& outline, int width, int height, std::uint8_t* pixels) {
  FT_Library library = threadFreeType();
  if (!library) return false;
  if (width <= 0 || height <= 0 || outline.n_points <= 0) return true;
  FT_BBox bounds;
  FT_Outline_Get_CBox(&outline, &bounds);
  // Whole pixels the outline can touch, within the bitmap.
  const Box box{int(std::clamp<FT_Pos>(bounds.xMin >> 6, 0, width)),
                int(std::clamp<FT_Pos>(bounds.yMin >> 6, 0, height)),
                int(std::clamp<FT_Pos>((bounds.xMax + 63) >> 6, 0, width)),
                int(std::clamp<FT_Pos>((bounds.yMax + 63) >> 6, 0, height))};
  if (box.width() <= 0 || box.height() <= 0) return true;
  StripDrawer drawer(library, outline, bounds, width, height, pixels);
  bool drawn = true;
  for (int x = box.x0; x < box.x1; x += kStripWidth) {
    drawn &= drawer.draw({x, box.y0, std::min(x + kStripWidth, box.x1), box.y1});
  }
  return drawn;
}

}  // namespace glifora::platform
