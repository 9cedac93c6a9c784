// HarfBuzz shapes, FreeType draws, libpng encodes. Everything runs on the
// calling thread's FreeType library, so previews may be drawn on several
// threads at once without a lock.
#include "platform/preview_line.hpp"

#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include FT_COLOR_H
#include FT_MULTIPLE_MASTERS_H

#include "platform/glyph_canvas.hpp"
#include "platform/outline_raster.hpp"
#include "platform/png_encoding.hpp"
#include "platform/utf8.hpp"

namespace glifora::platform {

namespace {

// What one preview may cost, whatever the font file holds.
// Longer texts are cut: a line this long is far wider than any window.
constexpr std::size_t kMaxCharacters = 400;
constexpr double kMaxPixelSize = 1000;
// A glyph whose ink spans more ems than this is refused: no letter is that
// large, and rasterising it would cost in proportion to its size.
constexpr double kMaxGlyphEms = 8;
// Outline points of all the glyphs of a line, each rasterised once.
constexpr long kMaxLinePoints = 300'000;
// Pixels rasterised for a line, as a multiple of its picture's: letters
// overlap a little, not forty times over.
constexpr double kMaxInkPerPixel = 8;
// The picture: 16 Mi pixels (64 MiB of RGBA); a wider line is cut.
constexpr long kMaxCanvasPixels = 16L << 20;
// A glyph FreeType draws whole (a colour glyph, a bitmap strike).
constexpr long kMaxWholeGlyphPixels = 4L << 20;

// Unicode first, else a symbol font's own map (HarfBuzz then finds its
// glyphs for U+0020–U+00FF at U+F020–U+F0FF, as browsers do).
void chooseCharacterMap(FT_Face face) {
  if (face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE) return;
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return;
  FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
}

// Marks, joiners and selectors go with the character before them.
bool attachesToPrevious(char32_t c) {
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) {
    return true;
  }
  const int8_t type = u_charType(UChar32(c));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// The desktop's sans-serif font that has the character, opened once per
// thread and kept: characters a face lacks are few and repeat.
class FallbackFaces {
 public:
  FT_Face forCharacter(char32_t c) {
    auto known = byCharacter_.find(c);
    if (known != byCharacter_.end()) return known->second;
    FT_Face face = nullptr;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* characters = FcCharSetCreate();
    if (pattern && characters && FcCharSetAddChar(characters, FcChar32(c))) {
      FcPatternAddCharSet(pattern, FC_CHARSET, characters);
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result;
      if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
          FcPatternGetInteger(match, FC_INDEX, 0, &index);
          face = open(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
      }
    }
    if (characters) FcCharSetDestroy(characters);
    if (pattern) FcPatternDestroy(pattern);
    // A text of ever new characters must not grow this without end.
    if (byCharacter_.size() > 4096) byCharacter_.clear();
    byCharacter_[c] = face;
    return face;
  }

 private:
  FT_Face open(const std::string& path, long index) {
    const std::string key = path + '\n' + std::to_string(index);
    auto& slot = byFile_[key];
    if (!slot) {
      slot = std::make_unique<ThreadFace>(path, index);
      if (slot->face) chooseCharacterMap(slot->face);
    }
    return slot->face && FT_IS_SCALABLE(slot->face) ? slot->face : nullptr;
  }

  std::unordered_map<char32_t, FT_Face> byCharacter_;
  std::map<std::string, std::unique_ptr<ThreadFace>> byFile_;
};

FallbackFaces& threadFallbackFaces() {
  thread_local FallbackFaces faces;
  return faces;
}

struct PlacedGlyph {
  FT_Face face = nullptr;
  std::uint32_t id = 0;
  double x = 0, y = 0;  // origin in device pixels; y up from the baseline
  double scale = 1;     // from a bitmap strike to the line's size
};

// A run of characters that one face draws in one direction.
struct Run {
  FT_Face face = nullptr;
  double scale = 1;
  bool rightToLeft = false;
  std::u32string text;
};

// The text's stretches of one direction, in the order they appear from left
// to right (the Unicode bidirectional algorithm, the paragraph's direction
// from its first strong character): [start, end) in `text`.
struct Stretch {
  std::size_t start = 0, end = 0;
  bool rightToLeft = false;
};
std::vector<Stretch> visualStretches(const std::u32string& text) {
  std::u16string units;
  std::vector<std::size_t> character;  // of each UTF-16 unit, then the end
  for (std::size_t i = 0; i < text.size(); ++i) {
    UChar pair[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(pair, n, UChar32(text[i]));
    units.append(pair, pair + n);
    character.insert(character.end(), std::size_t(n), i);
  }
  character.push_back(text.size());
  std::vector<Stretch> out;
  UErrorCode error = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(int32_t(units.size()), 0, &error);
  ubidi_setPara(bidi, units.data(), int32_t(units.size()), UBIDI_DEFAULT_LTR, nullptr, &error);
  const int32_t count = ubidi_countRuns(bidi, &error);
  for (int32_t i = 0; U_SUCCESS(error) && i < count; ++i) {
    int32_t start = 0, length = 0;
    const UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &start, &length);
    out.push_back({character[std::size_t(start)], character[std::size_t(start + length)],
                   direction == UBIDI_RTL});
  }
  if (bidi) ubidi_close(bidi);
  if (U_FAILURE(error)) return {{0, text.size(), false}};
  return out;
}

// Shapes the run with the features and appends its glyphs from `pen` on;
// returns the new pen.
double shapeRun(const Run& run, const std::vector<hb_feature_t>& features, double pen,
                std::vector<PlacedGlyph>& out) {
  hb_font_t* font = hb_ft_font_create_referenced(run.face);
  hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING | FT_LOAD_COLOR);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(run.text.data()),
                      int(run.text.size()), 0, int(run.text.size()));
  hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, features.data(), unsigned(features.size()));
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    out.push_back({run.face, info[i].codepoint, pen + position[i].x_offset / 64.0 * run.scale,
                   position[i].y_offset / 64.0 * run.scale, run.scale});
    pen += position[i].x_advance / 64.0 * run.scale;
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  return pen;
}


// A pixel box, y down from the picture's top, ends excluded.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  long area() const { return right > left && bottom > top ? long(right - left) * (bottom - top) : 0; }
};

// The glyph of `g` loaded into its face's slot, moved by the fraction of a
// pixel of its origin so that letters keep their exact spacing (outlines;
// bitmaps go to the nearest pixel). False when FreeType cannot load it.
bool loadGlyph(const PlacedGlyph& g) {
  const double whole = std::floor(g.x);
  FT_Vector shift{FT_Pos(std::lround((g.x - whole) * 64)), 0};
  FT_Set_Transform(g.face, nullptr, &shift);
  const bool loaded = FT_Load_Glyph(g.face, g.id, FT_LOAD_NO_HINTING | FT_LOAD_COLOR) == 0;
  FT_Set_Transform(g.face, nullptr, nullptr);
  return loaded;
}

// Where the loaded glyph's ink lies, in pixels of a picture whose baseline
// is `baseline` pixels from its top (before any clipping); nothing for a
// glyph without ink or one too large to be a letter.
std::optional<PixelBox> inkBox(const PlacedGlyph& g, double baseline, double pixels) {
  FT_GlyphSlot slot = g.face->glyph;
  double left, top, right, bottom;
  if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return std::nullopt;
    left = g.x + slot->bitmap_left * g.scale;
    top = baseline - g.y - slot->bitmap_top * g.scale;
    right = left + slot->bitmap.width * g.scale;
    bottom = top + slot->bitmap.rows * g.scale;
  } else if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (slot->outline.n_points <= 0) return std::nullopt;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double whole = std::floor(g.x);
    left = whole + box.xMin / 64.0;
    right = whole + box.xMax / 64.0;
    top = baseline - g.y - box.yMax / 64.0;
    bottom = baseline - g.y - box.yMin / 64.0;
  } else {
    return std::nullopt;
  }
  const double largest = kMaxGlyphEms * pixels;
  if (!(right - left <= largest && bottom - top <= largest)) return std::nullopt;
  // The picture is at most a few thousand pixels: anything farther is
  // clipped away, and the clamp keeps the arithmetic in range.
  auto pixel = [](double v) { return int(std::clamp(v, -1e8, 1e8)); };
  return PixelBox{pixel(std::floor(left)), pixel(std::floor(top)), pixel(std::ceil(right)),
                  pixel(std::ceil(bottom))};
}

PixelBox clipped(PixelBox b, const Canvas& canvas) {
  return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, canvas.width()),
          std::min(b.bottom, canvas.height())};
}

// Draws the loaded glyph within `box`, its ink box clipped to the canvas:
// outlines go through the strip rasteriser over just that box, so a glyph
// far larger than the picture costs no more than the picture; colour
// glyphs and bitmaps are drawn whole by FreeType when they are small enough.
void drawGlyph(Canvas& canvas, const PlacedGlyph& g, double baseline, const PixelBox& box,
               std::vector<std::uint8_t>& grey) {
  FT_GlyphSlot slot = g.face->glyph;
  const double whole = std::floor(g.x);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && !FT_HAS_COLOR(g.face)) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    grey.assign(std::size_t(w) * h, 255);
    // The rasteriser counts y up from the box's bottom edge.
    FT_Outline_Translate(&slot->outline, FT_Pos(std::lround((whole - box.left) * 64)),
                         FT_Pos(std::lround((box.bottom - baseline + g.y) * 64)));
    darkenWithOutline(slot->outline, w, h, grey.data());
    canvas.drawDarkened(grey.data(), box.left, box.top, w, h);
    return;
  }
  const bool bitmap = slot->format == FT_GLYPH_FORMAT_BITMAP;
  if (!bitmap) {
    // A colour glyph is drawn whole before it is laid: only a small one.
    FT_BBox cbox;
    FT_Outline_Get_CBox(&slot->outline, &cbox);
    const double area = double(cbox.xMax - cbox.xMin) / 64 * double(cbox.yMax - cbox.yMin) / 64;
    if (area > kMaxWholeGlyphPixels || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  } else if (long(slot->bitmap.width) * long(slot->bitmap.rows) > kMaxWholeGlyphPixels) {
    return;
  }
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return;
  const double origin = bitmap ? g.x : whole;
  canvas.draw(slot->bitmap, origin + slot->bitmap_left * g.scale,
              baseline - g.y - slot->bitmap_top * g.scale, g.scale);
}

std::vector<hb_feature_t> hbFeatures(const std::vector<PreviewFeature>& features) {
  std::vector<hb_feature_t> out;
  for (const PreviewFeature& f : features) {
    if (f.tag.size() != 4 || out.size() == kMaxPreviewFeatures) continue;
    out.push_back({hb_tag_from_string(f.tag.data(), 4), f.on ? 1u : 0u, HB_FEATURE_GLOBAL_START,
                   HB_FEATURE_GLOBAL_END});
  }
  return out;
}

FT_ULong ftTag(const std::string& tag) {
  FT_ULong t = 0;
  for (char c : tag) t = (t << 8) | std::uint8_t(c);
  return t;
}

// Moves the face to the coordinates asked, each clamped to its axis, the
// other axes where they are.
void applyVariations(FT_Face face, const std::vector<PreviewVariation>& variations) {
  if (variations.empty() || !FT_HAS_MULTIPLE_MASTERS(face)) return;
  FT_MM_Var* mm = nullptr;
  if (FT_Get_MM_Var(face, &mm) != 0 || !mm) return;
  std::vector<FT_Fixed> coords(mm->num_axis);
  if (FT_Get_Var_Design_Coordinates(face, mm->num_axis, coords.data()) == 0) {
    bool changed = false;
    for (const PreviewVariation& v : variations) {
      for (FT_UInt a = 0; a < mm->num_axis; ++a) {
        if (mm->axis[a].tag != ftTag(v.tag)) continue;
        const double low = mm->axis[a].minimum / 65536.0, high = mm->axis[a].maximum / 65536.0;
        coords[a] = FT_Fixed(std::lround(std::clamp(v.value, std::min(low, high), std::max(low, high)) * 65536));
        changed = true;
      }
    }
    if (changed) FT_Set_Var_Design_Coordinates(face, mm->num_axis, coords.data());
  }
  FT_Done_MM_Var(threadFreeType(), mm);
}

// Whether the text holds anything that should leave ink.
bool hasVisibleCharacter(const std::u32string& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    return !u_isUWhiteSpace(UChar32(c)) && !u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
  });
}

}  // namespace

std::optional<double> PreviewRange::read(std::string_view text) const {
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || !(value >= low && value <= high)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint32_t> readPreviewColour(std::string_view text) {
  std::uint32_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 6 || error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

// The comma-separated parts of the text; none for "".
std::vector<std::string_view> commaParts(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const auto comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) parts.push_back(text);  // a trailing comma: an empty part
  }
  return parts;
}

bool isTag(std::string_view tag) {
  return tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

std::optional<std::vector<PreviewFeature>> readPreviewFeatures(std::string_view text) {
  std::vector<PreviewFeature> features;
  for (std::string_view part : commaParts(text)) {
    const bool off = part.starts_with('-');
    if (off) part.remove_prefix(1);
    if (!isTag(part) || features.size() == kMaxPreviewFeatures) return std::nullopt;
    features.push_back({std::string(part), !off});
  }
  return features;
}

std::optional<std::vector<PreviewVariation>> readPreviewVariations(std::string_view text) {
  std::vector<PreviewVariation> variations;
  for (std::string_view part : commaParts(text)) {
    const auto colon = part.find(':');
    if (colon == std::string_view::npos || variations.size() == kMaxPreviewVariations) return std::nullopt;
    const std::string_view tag = part.substr(0, colon), number = part.substr(colon + 1);
    double value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (!isTag(tag) || number.empty() || error != std::errc() || stop != number.data() + number.size() ||
        !std::isfinite(value)) {
      return std::nullopt;
    }
    variations.push_back({std::string(tag), value});
  }
  return variations;
}

namespace {

PreviewPicture failed(PreviewFailure why) {
  PreviewPicture p;
  p.failure = why;
  return p;
}

PreviewPicture drawLine(const PreviewLine& line) {
  const double pixels = std::clamp(line.size * line.scale, 1.0, kMaxPixelSize);
  ThreadFace own(line.path, line.faceIndex);
  if (!own.face) return failed(PreviewFailure::unreadable);
  chooseCharacterMap(own.face);
  applyVariations(own.face, line.variations);
  const double ownScale = sizeFace(own.face, pixels);
  if (ownScale <= 0) return failed(PreviewFailure::unreadable);
  // The foreground layers of colour glyphs take the text's colour.
  FT_Color foreground{FT_Byte(line.colour & 0xFF), FT_Byte((line.colour >> 8) & 0xFF),
                      FT_Byte((line.colour >> 16) & 0xFF), 255};
  FT_Palette_Set_Foreground_Color(own.face, foreground);

  const double lineHeight = std::clamp(line.lineHeight, 0.1, 10.0);
  const int boxHeight = std::max(1, int(std::ceil(lineHeight * pixels - 1e-6)));
  const double scale = std::clamp(line.scale, 0.1, 16.0);
  const int limit = std::clamp(int(std::ceil(std::max(1, line.maxWidth) * scale)), 1, 1 << 16);
  // The font's stated extents place the baseline; a font may state anything.
  const double ascent = std::clamp(own.face->size->metrics.ascender / 64.0 * ownScale, -4 * pixels, 4 * pixels);
  const double descent = std::clamp(-own.face->size->metrics.descender / 64.0 * ownScale, -4 * pixels, 4 * pixels);
  const double boxBaseline = std::clamp(
      ascent + descent > 0 ? std::round((boxHeight - (ascent + descent)) / 2 + ascent) : std::round(boxHeight * 0.8),
      0.0, double(boxHeight));

  // Runs of characters by direction and by the face that draws them (the
  // face's own, else a fallback that has them), from left to right.
  std::u32string text;
  for (char32_t c : utf32(line.text)) {
    if (text.size() == kMaxCharacters) break;
    if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) text += c;
  }
  hb_font_t* probe = hb_ft_font_create_referenced(own.face);
  std::vector<Run> runs;
  for (const Stretch& stretch : visualStretches(text)) {
    std::vector<Run> stretchRuns;
    for (std::size_t i = stretch.start; i < stretch.end; ++i) {
      const char32_t c = text[i];
      FT_Face face = own.face;
      double runScale = ownScale;
      hb_codepoint_t glyph = 0;
      if (!stretchRuns.empty() && attachesToPrevious(c)) {
        face = stretchRuns.back().face;
        runScale = stretchRuns.back().scale;
      } else if (!hb_font_get_nominal_glyph(probe, c, &glyph)) {
        if (FT_Face fallback = threadFallbackFaces().forCharacter(c)) {
          face = fallback;
          runScale = 1;
        }
      }
      if (stretchRuns.empty() || stretchRuns.back().face != face) {
        stretchRuns.push_back({face, runScale, stretch.rightToLeft, {}});
      }
      stretchRuns.back().text += c;
    }
    // A right-to-left stretch's runs go from its end leftwards.
    if (stretch.rightToLeft) std::reverse(stretchRuns.begin(), stretchRuns.end());
    runs.insert(runs.end(), stretchRuns.begin(), stretchRuns.end());
  }
  hb_font_destroy(probe);

  std::vector<PlacedGlyph> glyphs;
  const std::vector<hb_feature_t> features = hbFeatures(line.features);
  double pen = 0;
  for (const Run& run : runs) {
    if (pen > limit) break;
    if (run.face != own.face) {
      FT_Set_Char_Size(run.face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72);
      FT_Palette_Set_Foreground_Color(run.face, foreground);
    }
    pen = shapeRun(run, run.face == own.face ? features : std::vector<hb_feature_t>{}, pen, glyphs);
  }

  // Where each glyph's ink lies, measured against the line box alone; the
  // picture then grows to hold it. Kerning may add up to any width, even
  // below zero: every size is clamped.
  std::vector<std::pair<const PlacedGlyph*, PixelBox>> inked;
  long points = 0;
  // Rows of ink, first and past the last; neutral as long as nothing is inked.
  int inkTop = 1, inkBottom = boxHeight - 1, inkRight = 0;
  for (const PlacedGlyph& g : glyphs) {
    if (!(g.x <= limit)) break;
    if (!loadGlyph(g)) continue;
    if (g.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) points += g.face->glyph->outline.n_points;
    if (points > kMaxLinePoints) return failed(PreviewFailure::tooCostly);
    auto box = inkBox(g, boxBaseline, pixels);
    if (!box || box->right <= 0) continue;
    inked.emplace_back(&g, *box);
    inkTop = std::min(inkTop, box->top);
    inkBottom = std::max(inkBottom, box->bottom);
    inkRight = std::max(inkRight, box->right);
  }
  // Ink keeps a blank row between it and the picture's edges: an edge that
  // holds ink reads as a cut letter.
  const int reach = int(std::ceil(kPreviewOverhang * pixels));
  const int margin = std::clamp(std::max(1 - inkTop, inkBottom + 1 - boxHeight), 0, reach);
  const int height = boxHeight + 2 * margin;
  const double widest = std::max(pen, double(inkRight));
  const int width = std::clamp(int(std::ceil(std::clamp(widest, 0.0, double(limit)))), 1,
                               std::max(1, int(std::min<long>(limit, kMaxCanvasPixels / height))));

  Canvas canvas(width, height, line.colour);
  const double baseline = boxBaseline + margin;
  const double inkBudget = kMaxInkPerPixel * double(width) * height;
  double ink = 0;
  std::vector<std::uint8_t> grey;
  for (auto& [g, measured] : inked) {
    const PixelBox box = clipped({measured.left, measured.top + margin, measured.right, measured.bottom + margin}, canvas);
    if (box.area() == 0) continue;
    ink += double(box.area());
    if (ink > inkBudget) return failed(PreviewFailure::tooCostly);
    if (!loadGlyph(*g)) continue;
    drawGlyph(canvas, *g, baseline, box, grey);
  }
  if (!canvas.inked() && hasVisibleCharacter(text)) return failed(PreviewFailure::nothingInked);
  auto png = canvas.png();
  if (!png) return failed(PreviewFailure::tooCostly);
  PreviewPicture picture;
  picture.png = std::move(*png);
  picture.height = height;
  picture.margin = margin;
  return picture;
}

}  // namespace

PreviewPicture drawPreviewLine(const PreviewLine& line) {
  // A font is untrusted input: whatever goes wrong in drawing it (memory
  // running out, a library's exception) is this preview's failure alone.
  try {
    return drawLine(line);
  } catch (...) {
    return failed(PreviewFailure::tooCostly);
  }
}

}  // namespace glifora::platform
