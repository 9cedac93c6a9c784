// The document font-name scanner over any bytes: it must neither crash nor
// read outside them, and every name it gives is one a document can use:
// UTF-8 text without control characters. Only a decoded PDF name may hold
// spaces ("Aptos Display").
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docscan/dosya_tarayici.hpp"
#include "platform/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& ad : glifora::DosyaTarayici::adlar(bytes)) {
    const bool kontrol = std::any_of(ad.begin(), ad.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (ad.empty() || ad.front() == '+' || kontrol || !glifora::gecerliUtf8(ad)) std::abort();
  }
  return 0;
}
