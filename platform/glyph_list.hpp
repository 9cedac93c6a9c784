// The glyphs of a face one by one, as a glyph grid names them: each glyph's
// name (from the font's post or CFF table), the characters that map to it
// (the cmap read backwards) and their Unicode names (ICU).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glifora::platform {

struct GlyphEntry {
  std::uint32_t id = 0;
  std::string name;                         // "" when the font names no glyphs
  std::vector<char32_t> characters;         // ascending; none for an unmapped glyph
  std::vector<std::string> characterNames;  // one per character
  bool operator==(const GlyphEntry&) const = default;
};

struct GlyphList {
  std::int64_t glyphCount = 0;     // of the whole face
  std::vector<GlyphEntry> glyphs;  // the glyphs asked for that the face has
};

// Most glyphs one list may hold.
inline constexpr std::int64_t kMaxGlyphListCount = 1024;

// Glyphs first … first + count − 1 of the face at FreeType's face index, cut
// at the face's glyph count and at kMaxGlyphListCount; nothing when the file
// holds no such face. Never throws.
std::optional<GlyphList> listGlyphs(const std::string& path, long faceIndex, std::int64_t first,
                                    std::int64_t count);

}  // namespace glifora::platform
