// The document font-name scanner over any bytes: it must neither crash nor
// read outside them, and every name it gives is one a document can use.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docscan/dosya_tarayici.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& ad : glifora::DosyaTarayici::adlar(bytes)) {
    if (ad.empty() || ad.find(' ') != std::string::npos || ad.front() == '+') std::abort();
  }
  return 0;
}
