// Records of a face's name table as text, chosen the one way every adapter
// chooses them. Adapter-internal: includes FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace glifora::platform {

// The best record of a name id: English (United States) first, then any
// other Unicode record, then Mac Roman; "" when the font has none.
std::string sfntName(FT_Face face, FT_UShort nameId);
// The record of `preferred`, else that of `fallback`.
std::string firstName(FT_Face face, FT_UShort preferred, FT_UShort fallback);
// A Latin-1 C string (FreeType's names of other formats) as UTF-8; "" for null.
std::string fromLatin1(const char* s);

}  // namespace glifora::platform
