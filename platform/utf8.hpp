// UTF-8 validation and repair for text from outside (file names, files of
// other programs, catalogs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace glifora {

// The UTF-8 sequence starting at s[i]: its length and whether it is valid.
// An invalid one spans its longest valid beginning (at least one byte), to be
// replaced by one U+FFFD (the W3C/Unicode practice: surrogates, overlong
// forms and values past U+10FFFF are invalid).
inline std::pair<std::size_t, bool> utf8Dizi(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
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
    const unsigned char alt = k == 1 ? enAz : 0x80, ust = k == 1 ? enCok : 0xBF;
    if (b(i + k) < alt || b(i + k) > ust) return {k, false};
  }
  return {n, true};
}

// True when the bytes are well-formed UTF-8.
inline bool gecerliUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto [n, gecerli] = utf8Dizi(s, i);
    if (!gecerli) return false;
    i += n;
  }
  return true;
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

// Appends the scalar value's UTF-8 bytes.
inline void utf8Ekle(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace glifora
