#include "app/json_metni.hpp"

#include <utility>

namespace glifora {

std::string json(const nlohmann::json& deger) {
  try {
    return deger.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return "{}";
  }
}

namespace {

// The UTF-8 sequence starting at s[i]: its length and whether it is valid.
// An invalid one spans its longest valid beginning (at least one byte), which
// is then replaced by one U+FFFD, as the JSON writer does.
std::pair<std::size_t, bool> utf8Dizi(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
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

}  // namespace

void jsonDizeEkle(std::string& hedef, std::string_view metin) {
  static const char HEX[] = "0123456789abcdef";
  hedef += '"';
  std::size_t i = 0;
  while (i < metin.size()) {
    // Runs of plain ASCII are copied at once.
    std::size_t j = i;
    while (j < metin.size()) {
      unsigned char c = static_cast<unsigned char>(metin[j]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++j;
    }
    hedef.append(metin.data() + i, j - i);
    i = j;
    if (i == metin.size()) break;
    unsigned char c = static_cast<unsigned char>(metin[i]);
    if (c >= 0x80) {
      auto [n, gecerli] = utf8Dizi(metin, i);
      if (gecerli) {
        hedef.append(metin.data() + i, n);
      } else {
        hedef += "\xEF\xBF\xBD";
      }
      i += n;
      continue;
    }
    switch (c) {
      case '"':
        hedef += "\\\"";
        break;
      case '\\':
        hedef += "\\\\";
        break;
      case '\b':
        hedef += "\\b";
        break;
      case '\f':
        hedef += "\\f";
        break;
      case '\n':
        hedef += "\\n";
        break;
      case '\r':
        hedef += "\\r";
        break;
      case '\t':
        hedef += "\\t";
        break;
      default:
        hedef += "\\u00";
        hedef += HEX[c >> 4];
        hedef += HEX[c & 0xF];
    }
    ++i;
  }
  hedef += '"';
}

}  // namespace glifora
