#include "platform/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/glyph_canvas.hpp"
#include "platform/outline_raster.hpp"

namespace glifora::platform {
namespace {

// What one atlas of up to 256 glyphs may cost: outline points rasterised.
// A complex CJK glyph has a few hundred.
constexpr long kMaxAtlasPoints = 2'000'000;
// A bitmap or colour glyph drawn whole before it is scaled into its cell.
constexpr long kMaxWholeGlyphPixels = 1L << 20;
// The em against the cell, and the baseline from the cell's top.
constexpr double kEmPerCell = 0.75;
constexpr double kBaseline = 0.8;

// Draws glyphs of one face into cells of a canvas, within a point budget.
class CellDrawer {
 public:
  CellDrawer(FT_Face face, int cell) : face_(face), cell_(cell) {
    strikeScale_ = sizeFace(face, cell * kEmPerCell);
  }
  bool sized() const { return strikeScale_ > 0; }
  // A new budget, for the next page of glyphs.
  void renewBudget() { points_ = 0; }

  // The glyph in the cell whose top-left pixel is (left, top); a glyph that
  // cannot be loaded, or comes past the budget, leaves its cell blank.
  void draw(Canvas& canvas, FT_UInt glyph, int left, int top) {
    if (points_ > kMaxAtlasPoints) return;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_COLOR) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      points_ += slot->outline.n_points;
      if (points_ > kMaxAtlasPoints || slot->outline.n_points <= 0) return;
      if (!FT_HAS_COLOR(face_)) return drawOutline(canvas, slot, left, top);
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      const double area = double(box.xMax - box.xMin) / 64 * double(box.yMax - box.yMin) / 64;
      if (area > kMaxWholeGlyphPixels || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    }
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) drawBitmap(canvas, slot, left, top);
  }

 private:
  // How much the ink must shrink to lie within the cell, its baseline kept:
  // ink reaching `above` pixels over the baseline, `below` under it, `width` wide.
  double fit(double above, double below, double width) const {
    const double room = cell_ - 2, roomAbove = kBaseline * cell_ - 1, roomBelow = (1 - kBaseline) * cell_ - 1;
    double f = 1;
    if (width > room) f = std::min(f, room / width);
    if (above > roomAbove) f = std::min(f, roomAbove / above);
    if (below > roomBelow) f = std::min(f, roomBelow / below);
    return f;
  }

  // The pen's x in the cell: the advance centred, or the ink where that
  // would put it outside the cell.
  double origin(double advance, double inkLeft, double inkRight) const {
    const double x = (cell_ - advance) / 2;
    if (x + inkLeft >= 1 && x + inkRight <= cell_ - 1) return x;
    return (cell_ - (inkRight - inkLeft)) / 2 - inkLeft;
  }

  void drawOutline(Canvas& canvas, FT_GlyphSlot slot, int left, int top) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double f = fit(box.yMax / 64.0, -box.yMin / 64.0, (box.xMax - box.xMin) / 64.0);
    if (!(f > 0)) return;
    if (f < 1) {
      const FT_Fixed k = FT_Fixed(std::lround(f * 65536));
      FT_Matrix shrink{k, 0, 0, k};
      FT_Outline_Transform(&slot->outline, &shrink);
      FT_Outline_Get_CBox(&slot->outline, &box);
    }
    const double x = origin(slot->advance.x / 64.0 * f, box.xMin / 64.0, box.xMax / 64.0);
    // The rasteriser counts y up from the cell's bottom edge.
    FT_Outline_Translate(&slot->outline, FT_Pos(std::lround(x * 64)),
                         FT_Pos(std::lround((1 - kBaseline) * cell_ * 64)));
    grey_.assign(std::size_t(cell_) * cell_, 255);
    darkenWithOutline(slot->outline, cell_, cell_, grey_.data());
    canvas.drawDarkened(grey_.data(), left, top, cell_, cell_);
  }

  void drawBitmap(Canvas& canvas, FT_GlyphSlot slot, int left, int top) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || long(bitmap.width) * long(bitmap.rows) > kMaxWholeGlyphPixels) return;
    // Strike pixels to cell pixels, then to fit.
    const double s = strikeScale_;
    const double inkLeft = slot->bitmap_left * s, inkTop = slot->bitmap_top * s;
    const double width = bitmap.width * s, height = bitmap.rows * s;
    const double f = fit(inkTop, height - inkTop, width);
    if (!(f > 0)) return;
    const double x = origin(slot->advance.x / 64.0 * s * f, inkLeft * f, (inkLeft + width) * f);
    // Clipped to the cell: the canvas clips only to itself.
    const double cellLeft = left + x + inkLeft * f, cellTop = top + kBaseline * cell_ - inkTop * f;
    if (cellLeft < left || cellTop < top || cellLeft + width * f > left + cell_ + 1 ||
        cellTop + height * f > top + cell_ + 1) {
      return;
    }
    canvas.draw(bitmap, cellLeft, cellTop, s * f);
  }

  FT_Face face_;
  int cell_;
  double strikeScale_ = 0;
  long points_ = 0;
  std::vector<std::uint8_t> grey_;
};

bool inBounds(std::int64_t count, int cell) {
  return count >= 1 && count <= kMaxAtlasGlyphs && cell >= kMinAtlasCell && cell <= kMaxAtlasCell;
}

std::optional<std::vector<std::uint8_t>> atlas(const GlyphAtlasRequest& r) {
  if (!inBounds(r.count, r.cell) || r.first < 0 || r.faceIndex < 0) return std::nullopt;
  ThreadFace own(r.path, r.faceIndex);
  if (!own.face || r.first >= own.face->num_glyphs) return std::nullopt;
  const std::int64_t count = std::min<std::int64_t>(r.count, own.face->num_glyphs - r.first);
  CellDrawer drawer(own.face, r.cell);
  if (!drawer.sized()) return std::nullopt;
  const int columns = int(std::min<std::int64_t>(count, kAtlasColumns));
  const int rows = int((count + kAtlasColumns - 1) / kAtlasColumns);
  Canvas canvas(columns * r.cell, rows * r.cell, r.colour);
  for (std::int64_t i = 0; i < count; ++i) {
    drawer.draw(canvas, FT_UInt(r.first + i), int(i % kAtlasColumns) * r.cell, int(i / kAtlasColumns) * r.cell);
  }
  return canvas.png();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> drawGlyphAtlas(const GlyphAtlasRequest& request) {
  try {
    return atlas(request);
  } catch (...) {
    // Memory running out on a hostile font fails this atlas alone.
    return std::nullopt;
  }
}

bool writeGlyphSheet(const std::string& path, long faceIndex, int cell, std::uint32_t colour,
                     const std::string& pngPath) {
  try {
    if (!inBounds(1, cell) || faceIndex < 0) return false;
    ThreadFace own(path, faceIndex);
    if (!own.face || own.face->num_glyphs <= 0) return false;
    CellDrawer drawer(own.face, cell);
    if (!drawer.sized()) return false;
    const std::int64_t glyphs = own.face->num_glyphs;
    const int columns = int(std::min<std::int64_t>(glyphs, kAtlasColumns));
    const int rows = int((glyphs + kAtlasColumns - 1) / kAtlasColumns);
    Canvas band(columns * cell, cell, colour);
    return writeRgbaPngFile(pngPath, columns * cell, rows * cell, cell, [&](int firstRow) {
      const std::int64_t first = std::int64_t(firstRow / cell) * kAtlasColumns;
      // Each 256 glyphs have the budget of an atlas.
      if (first % kMaxAtlasGlyphs == 0) drawer.renewBudget();
      band.clear();
      for (std::int64_t g = first; g < std::min(glyphs, first + kAtlasColumns); ++g) {
        drawer.draw(band, FT_UInt(g), int(g - first) * cell, 0);
      }
      return band.pixels();
    });
  } catch (...) {
    return false;
  }
}

}  // namespace glifora::platform
