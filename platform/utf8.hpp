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

// The text with every invalid sequence replaced by U+FFFD.
inline std::string utf8Duzelt(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto [n, gecerli] = utf8Dizi(s, i);
    if (gecerli) out.append(s.substr(i, n));
    else out.append("\xEF\xBF\xBD");
    i += n;
  }
  return out;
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

}  // namespace glifora
