// FreeType behind DrawingFont.
//
// A font keeps the outlines of the glyphs it has drawn, in 26.6 pixels at its
// size, and opens its file again only for glyphs it has not seen. Faces are
// opened through the calling thread's FreeType library (outline_raster.hpp),
// and the rasteriser runs on that library too, so drawing takes no lock.
#include "platform/vision/text_drawing.hpp"

#include <cmath>
#include <optional>

#include "platform/font_file.hpp"
#include "platform/outline_raster.hpp"

namespace glifora::platform {

struct DrawingFont::GlyphData {
  double advance = 0;
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  int flags = 0;
};

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character looked up for each code unit; 0 for the second unit of a
// surrogate pair, which gets glyph 0 as the first unit carries the glyph.
std::vector<char32_t> characters(std::u16string_view units) {
  std::vector<char32_t> out(units.size(), 0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1])) {
      out[i] = 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      out[++i] = 0;
    } else {
      out[i] = units[i];
    }
  }
  return out;
}

// Sentinel key of the slot that always gets glyph 0.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

}  // namespace

DrawingFont::~DrawingFont() = default;

std::shared_ptr<const DrawingFont> DrawingFont::open(const std::string& path,
                                                     const std::string& postScriptName,
                                                     double size) {
  // Faces of a collection and named instances are found by the names the
  // library gave them and opened by their own index, which puts an
  // instance's coordinates in place. The file's names are read once, not
  // once for each of its faces.
  const long chosen = faceIndexNamed(path, postScriptName).value_or(0);
  ThreadFace face(path, chosen);
  if (!face.face || !FT_IS_SCALABLE(face.face) || face.face->units_per_EM == 0) return nullptr;
  std::shared_ptr<DrawingFont> font(new DrawingFont());
  font->path_ = path;
  font->faceIndex_ = chosen;
  font->size_ = size;
  const double scale = size / face.face->units_per_EM;
  font->ascent_ = face.face->ascender * scale;
  font->descent_ = -face.face->descender * scale;
  return font;
}

void DrawingFont::load(std::u16string_view units) const {
  std::vector<char32_t> wanted;
  for (char32_t c : characters(units)) {
    const char32_t key = c == 0 ? kNoCharacter : c;
    if (!glyphOf_.contains(key)) wanted.push_back(key);
  }
  if (wanted.empty()) return;
  ThreadFace face(path_, faceIndex_);
  const bool sized = face.face && FT_Set_Char_Size(face.face, 0, FT_F26Dot6(std::lround(size_ * 64)),
                                                   72, 72) == 0;
  auto loadGlyph = [&](std::uint32_t id) {
    if (data_.contains(id)) return;
    auto data = std::make_shared<GlyphData>();
    if (sized && FT_Load_Glyph(face.face, id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      const FT_GlyphSlot slot = face.face->glyph;
      data->advance = slot->linearHoriAdvance / 65536.0;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
        const FT_Outline& o = slot->outline;
        data->points.assign(o.points, o.points + o.n_points);
        data->tags.assign(o.tags, o.tags + o.n_points);
        data->contours.assign(o.contours, o.contours + o.n_contours);
        data->flags = o.flags;
      }
    }
    data_.emplace(id, std::move(data));
  };
  for (char32_t c : wanted) {
    const std::uint32_t id =
        (c == kNoCharacter || !face.face) ? 0 : FT_Get_Char_Index(face.face, FT_ULong(c));
    glyphOf_.emplace(c, id);
    loadGlyph(id);
  }
}

std::vector<DrawingFont::Glyph> DrawingFont::glyphs(std::u16string_view units) const {
  std::lock_guard<std::mutex> guard(lock_);
  load(units);
  std::vector<Glyph> out;
  out.reserve(units.size());
  for (char32_t c : characters(units)) {
    const std::uint32_t id = glyphOf_.at(c == 0 ? kNoCharacter : c);
    const GlyphData* data = data_.at(id).get();
    out.push_back({id, data->advance, data});
  }
  return out;
}

void DrawingFont::draw(const std::vector<Placed>& placed, int width, int height,
                       std::uint8_t* pixels) const {
  if (width <= 0 || height <= 0) return;
  std::vector<FT_Vector> moved;
  for (const Placed& glyph : placed) {
    if (!glyph.data || glyph.data->points.empty()) continue;
    const GlyphData& d = *glyph.data;
    const FT_Pos dx = FT_Pos(std::lround(glyph.x * 64));
    const FT_Pos dy = FT_Pos(std::lround(glyph.y * 64));
    moved.resize(d.points.size());
    for (std::size_t i = 0; i < d.points.size(); ++i) {
      moved[i].x = d.points[i].x + dx;
      moved[i].y = d.points[i].y + dy;
    }
    FT_Outline outline{};
    outline.n_points = static_cast<decltype(outline.n_points)>(moved.size());
    outline.n_contours = static_cast<decltype(outline.n_contours)>(d.contours.size());
    outline.points = moved.data();
    outline.tags = const_cast<char*>(d.tags.data());
    outline.contours = const_cast<decltype(outline.contours)>(d.contours.data());
    outline.flags = d.flags;
    darkenWithOutline(outline, width, height, pixels);
  }
}

}  // namespace glifora::platform
