// The characters a face maps, read from its character map the one way every
// adapter reads them. Adapter-internal: includes FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <utility>
#include <vector>

namespace glifora::platform {

// Each character of the face's Unicode cmap, else of its Windows Symbol
// cmap, with its glyph (never 0), in ascending order; at most the 0x110000
// code points of Unicode, whatever the cmap claims. The face's selected
// cmap is left as it was.
std::vector<std::pair<char32_t, std::uint32_t>> characterMap(FT_Face face);

// The characters alone.
std::vector<char32_t> mappedCharacters(FT_Face face);

}  // namespace glifora::platform
