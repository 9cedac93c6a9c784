/*
 * Writes JSON text in two ways that must agree byte for byte: `json` serialises a whole value
 * through the library, while `jsonDizeEkle` appends one string without building a value first. A
 * change to the escapes in one has to be matched in the other.
 */
#include "app/json_metni.hpp"

#include <utility>

#include "platform/utf8.hpp"

namespace glifora {

std::string json(const nlohmann::json& deger) {
  try {
    return deger.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return "{}";
  }
}

void jsonDizeEkle(std::string& hedef, std::string_view metin) {
  static const char HEX[] = "0123456789abcdef";
  hedef += '"';
  std::size_t i = 0;
  while (i < metin.size()) {
    // Runs of plain ASCII are copied at once.
    std::size_t j = i;
    while (j < metin.size()) {
      unsigned char c = static_cast<unsigned char>(metin[j]);
      // 0x7F stays in the run, since JSON needs no escape for it.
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
        // One replacement character stands for the whole bad stretch of `n` bytes, which is then
        // skipped.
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
