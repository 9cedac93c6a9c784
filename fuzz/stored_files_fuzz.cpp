// The readers of the stored files: whatever the bytes, they give a value or
// nothing, and what they give writes back to text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/kayitlar.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto yuzler = glifora::dizinOku(text)) {
    if (glifora::dizinOku(glifora::dizinMetni(*yuzler)) != yuzler) std::abort();
  }
  if (auto etkin = glifora::etkinHaritasiOku(text)) {
    if (glifora::etkinHaritasiOku(glifora::etkinMetni(*etkin)) != etkin) std::abort();
  }
  if (auto ayar = glifora::ayarlarMetniOku(text)) {
    if (glifora::ayarlarMetniOku(glifora::ayarlarMetni(*ayar)) != ayar) std::abort();
  }
  return 0;
}
