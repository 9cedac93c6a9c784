// A catalog family's style class, in the words the library uses for its own
// faces ("sans", "serif", "mono", "yazi", "simge"), so that the finder's web
// rows are classed like its library rows.
#pragma once

#include <string>
#include <string_view>

#include "platform/font_file.hpp"

namespace glifora::katalog {

// The source's category in Google's words ("sans-serif", "SANS_SERIF",
// "monospace", ...) normalised to lower case with hyphens; "" stays "".
std::string kategori(std::string_view ham);

// The class of a family from its source's category where that names one
// (sans-serif, serif, monospace, handwriting); otherwise (display, another
// word, none) the class the library gives the face when it scans it.
std::string turSinifi(std::string_view kategori, const platform::FontFace& yuz, const std::string& aile);

}  // namespace glifora::katalog
