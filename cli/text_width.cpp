/*
 * Measures UTF-8 text by decoding it one code point at a time and adding up terminal columns, and
 * replaces ASCII control bytes, which would otherwise measure zero.
 */
#include "cli/text_width.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace glifora::cli {

namespace {

int characterWidth(UChar32 c) {
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
    case U_CONTROL_CHAR:
      return 0;
    default:
      break;
  }
  // Hangul medial vowels and final consonants join the preceding syllable.
  if (c >= 0x1160 && c <= 0x11FF) return 0;
  // Ambiguous-width characters fall into the one-column case.
  int eastAsian = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace

std::size_t displayWidth(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::size_t width = 0;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT has moved i past the sequence and sets c negative if it is malformed, so i - start
    // is its byte count.
    width += c < 0 ? static_cast<std::size_t>(i - start) : characterWidth(c);
  }
  return width;
}

std::string printable(std::string_view utf8) {
  std::string text(utf8);
  for (char& byte : text) {
    // Where char is signed, bytes from 0x80 up would compare below 0x20 without this cast, and
    // multi-byte characters would turn into "?".
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F) byte = '?';
  }
  return text;
}

}  // namespace glifora::cli
