/*
 * Builds one stretch of a face's glyphs: the range of ids is bounded first, an entry is made for
 * each id in it, and the character map is then walked once to add characters and their names.
 * Entry i holds glyph first + i, so a mapped glyph finds its entry by subtraction instead of a
 * search.
 */
#include "platform/glyph_list.hpp"

#include <algorithm>

#include "platform/character_map.hpp"
#include "platform/outline_raster.hpp"
#include "platform/sfnt_names.hpp"
#include "platform/unicode_properties.hpp"

namespace glifora::platform {
namespace {

// Longer glyph names are cut: PostScript allows 63 characters.
constexpr FT_UInt kGlyphNameBuffer = 128;

std::string glyphName(FT_Face face, FT_UInt glyph) {
  if (!FT_HAS_GLYPH_NAMES(face)) return "";
  char name[kGlyphNameBuffer] = {};
  if (FT_Get_Glyph_Name(face, glyph, name, kGlyphNameBuffer) != 0) return "";
  // Names are ASCII; whatever else a font puts there is read as Latin-1.
  return fromLatin1(name);
}

GlyphList list(FT_Face face, std::int64_t first, std::int64_t count) {
  GlyphList out;
  out.glyphCount = face->num_glyphs;
  first = std::max<std::int64_t>(first, 0);
  // A huge count is cut to kMaxGlyphListCount before it is added. With 3000 glyphs, first 2990 and
  // count 50, end is 3000 and ten entries follow.
  const std::int64_t end = std::min(out.glyphCount, first + std::clamp<std::int64_t>(count, 0, kMaxGlyphListCount));
  for (std::int64_t g = first; g < end; ++g) {
    out.glyphs.push_back({std::uint32_t(g), glyphName(face, FT_UInt(g)), {}, {}});
  }
  // A range past the last glyph, or a count of 0, ends here without a walk through the character
  // map.
  if (out.glyphs.empty()) return out;
  for (const auto& [c, glyph] : characterMap(face)) {
    if (std::int64_t(glyph) < first || std::int64_t(glyph) >= end) continue;
    GlyphEntry& entry = out.glyphs[std::size_t(glyph - first)];
    entry.characters.push_back(c);
    entry.characterNames.push_back(characterName(c));
  }
  return out;
}

}  // namespace

std::optional<GlyphList> listGlyphs(const std::string& path, long faceIndex, std::int64_t first,
                                    std::int64_t count) {
  try {
    if (faceIndex < 0) return std::nullopt;
    ThreadFace own(path, faceIndex);
    if (!own.face) return std::nullopt;
    return list(own.face, first, count);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace glifora::platform
