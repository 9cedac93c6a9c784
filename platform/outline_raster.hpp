// FreeType's anti-aliasing rasteriser over 8-bit grey bitmaps: the one place
// where outlines become pixels, for DrawingFont (library fonts) and for
// Path fills (catalog outlines), so both draw a letter the same way.
// Adapter-internal: includes FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>

namespace glifora::platform {

// A FreeType library of the calling thread: creating faces of one library
// must not overlap, and the rasteriser then runs without a lock. Null when
// FreeType cannot start.
FT_Library threadFreeType();

// Fills `outline` (26.6 pixels, y up from the bitmap's bottom edge) in black
// with anti-aliasing over `pixels`, a top-down grey bitmap of width × height
// bytes, composited over what is there. Its non-zero or even-odd rule is the
// outline's own flag. However many edges a row crosses, it is drawn whole.
// False when FreeType refuses the outline (points farther than 2^18 pixels
// from the origin, a broken contour list) or cannot start; the pixels are
// then left as they were in the part it could not draw.
bool darkenWithOutline(const FT_Outline& outline, int width, int height, std::uint8_t* pixels);

}  // namespace glifora::platform
