// Whether a face's letters are letters.
//
// The catalogs exist to find fonts that look like a picture of text. Some
// fonts map every Latin letter and still draw no text there: barcode fonts
// (a pattern of bars per letter), redaction fonts (one scribble or block for
// every letter), handwriting guides (each letter beside rules, solid or
// dashed, at fixed heights) and icon fonts that draw only through ligatures
// (letters without outlines). Such a family would match any picture of bars
// or lines and nothing else, so the builder leaves it out. The checks look at the
// outlines of A-Z and a-z alone; each needs most letters to agree, so that
// the odd letter of a text face ("I" is one bar, a stencil "H" two) never
// decides.
#pragma once

#include <string>
#include <vector>

#include "platform/font_file.hpp"

namespace glifora::katalog {

// Why the letters of the face do not make text, for the builder's report; ""
// when they do. A letter is looked up in the first of `yuzler` that maps it
// (one face split into files by script). Unmapped letters are not judged.
std::string yaziDegil(const std::vector<platform::FontFace>& yuzler);

// The letters' outlines A-Z a-z reduced to one value, equal for faces that
// draw the same letters (one design sold under several names).
std::string harfIzi(const std::vector<platform::FontFace>& yuzler);

}  // namespace glifora::katalog
