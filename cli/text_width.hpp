// How wide UTF-8 text shows in a terminal, for lining up columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glifora::cli {

// Columns the text takes: wide and full-width East Asian characters count
// two, combining marks and other zero-width characters none, every other
// character one. Each byte of an invalid sequence counts one.
std::size_t displayWidth(std::string_view utf8);

// The text with control characters (a line feed or an escape in a font name
// or a file name) replaced by "?", so that one value stays on one line and
// cannot drive the terminal.
std::string printable(std::string_view utf8);

}  // namespace glifora::cli
