// Pictures of a face's glyphs by glyph id, as a glyph grid shows them (every
// glyph, mapped or not): an atlas of consecutive glyphs, 16 cells to a row,
// each glyph scaled to fit its square cell, centred on its advance, its
// baseline at 80 % of the cell, in the text's colour on a transparent
// ground (colour glyphs keep their colours).
//
// The font is untrusted: the outline points drawn for one atlas are bounded
// (the glyphs past the budget stay blank), each glyph's ink is clipped to its
// cell, and nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glifora::platform {

inline constexpr int kAtlasColumns = 16;
inline constexpr std::int64_t kMaxAtlasGlyphs = 256;
inline constexpr int kMinAtlasCell = 16;
inline constexpr int kMaxAtlasCell = 128;

struct GlyphAtlasRequest {
  std::string path;
  long faceIndex = 0;  // FreeType's face index; a named instance's number in the upper 16 bits
  std::int64_t first = 0;
  std::int64_t count = 1;  // cut at the face's glyph count
  int cell = 64;           // pixels
  std::uint32_t colour = 0;  // 0xRRGGBB
};

// The atlas as a PNG of min(count, 16) × cell by ceil(count / 16) × cell
// pixels; nothing when the file holds no such face, `first` is not one of
// its glyphs, or count or cell lie outside the bounds above.
std::optional<std::vector<std::uint8_t>> drawGlyphAtlas(const GlyphAtlasRequest& request);

// Every glyph of the face in one PNG file of 16 columns, drawn and written a
// row of cells at a time so that a face of 65,000 glyphs needs no picture of
// its size in memory. False when the face cannot be read or the file
// cannot be written.
bool writeGlyphSheet(const std::string& path, long faceIndex, int cell, std::uint32_t colour,
                     const std::string& pngPath);

}  // namespace glifora::platform
