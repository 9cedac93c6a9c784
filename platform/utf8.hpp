// UTF-8 validation for text from outside (file names, files of other programs).
#pragma once

#include <cstddef>
#include <string_view>

namespace glifora {

// True when the bytes are well-formed UTF-8 (lead bytes, continuation bytes
// and lengths; overlong forms of two bytes are refused).
inline bool gecerliUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t ek = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (ek == 4 || c == 0xC0 || c == 0xC1 || i + ek >= s.size() + (ek == 0)) return false;
    for (std::size_t k = 1; k <= ek; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += ek + 1;
  }
  return true;
}

}  // namespace glifora
