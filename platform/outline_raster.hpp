// FreeType's anti-aliasing rasteriser over 8-bit grey bitmaps: the one place
// where outlines become pixels, for DrawingFont (library fonts) and for
// Path fills (catalog outlines), so both draw a letter the same way.
// Adapter-internal: includes FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <optional>
#include <string>

#include "platform/mapped_file.hpp"

namespace glifora::platform {

// A FreeType library of the calling thread: creating faces of one library
// must not overlap, and the rasteriser then runs without a lock. Null when
// FreeType cannot start.
FT_Library threadFreeType();

// A face of a font file opened through the calling thread's library, to be
// used and closed on that thread; `face` is null when it cannot be read.
// Made from the mapped file rather than by path, so that a path that is no
// longer a regular file (a named pipe) is refused instead of waited on.
struct ThreadFace {
  std::optional<MappedFile> file;  // what the face reads; outlives it
  FT_Face face = nullptr;
  ThreadFace(const std::string& path, long index);
  ~ThreadFace();
  ThreadFace(const ThreadFace&) = delete;
  ThreadFace& operator=(const ThreadFace&) = delete;
};

// Fills `outline` (26.6 pixels, y up from the bitmap's bottom edge) in black
// with anti-aliasing over `pixels`, a top-down grey bitmap of width × height
// bytes, composited over what is there. Its non-zero or even-odd rule is the
// outline's own flag. However many edges a row crosses, it is drawn whole.
// False when FreeType refuses the outline (points farther than 2^18 pixels
// from the origin, a broken contour list) or cannot start; the pixels are
// then left as they were in the part it could not draw.
bool darkenWithOutline(const FT_Outline& outline, int width, int height, std::uint8_t* pixels);

}  // namespace glifora::platform
