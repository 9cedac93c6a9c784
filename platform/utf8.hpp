// UTF-8 validation and repair for text from outside (file names, files of
// other programs, catalogs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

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

// The UTF-8 sequence starting at s[i]: its length and whether it is valid
// (Unicode's well-formed sequences: no overlong forms, surrogates or values
// beyond U+10FFFF). An invalid one spans its longest valid beginning (at
// least one byte), which is replaced by one U+FFFD.
inline std::pair<std::size_t, bool> utf8Dizi(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return {1, true};
  std::size_t n;
  unsigned char enAz = 0x80, enCok = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) enAz = 0xA0;
    if (c == 0xED) enCok = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) enAz = 0x90;
    if (c == 0xF4) enCok = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return {k, false};
    unsigned char alt = k == 1 ? enAz : 0x80, ust = k == 1 ? enCok : 0xBF;
    if (b(i + k) < alt || b(i + k) > ust) return {k, false};
  }
  return {n, true};
}

// The Unicode scalars of the text, each invalid sequence read as U+FFFD.
inline std::u32string utf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto [n, gecerli] = utf8Dizi(s, i);
    char32_t c = 0xFFFD;
    if (gecerli) {
      const auto b = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
      c = n == 1   ? b(0)
          : n == 2 ? (b(0) & 0x1F) << 6 | (b(1) & 0x3F)
          : n == 3 ? (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)
                   : (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
    out += c;
    i += n;
  }
  return out;
}

// The text with each invalid sequence replaced by U+FFFD.
inline std::string duzgunUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto [n, gecerli] = utf8Dizi(s, i);
    if (gecerli) {
      out.append(s.data() + i, n);
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += n;
  }
  return out;
}

}  // namespace glifora
