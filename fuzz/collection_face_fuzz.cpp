// One face out of a collection: whatever the bytes, a face comes out whole
// (its directory inside the file, every table where it says, the file's
// checksum right) or not at all, and never larger than the input allows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sfnt_face.hpp"

namespace {

std::uint32_t u32(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

void check(std::string_view input, const std::string& font) {
  if (font.size() < 12 || font.size() % 4 != 0) std::abort();
  std::size_t count = (std::uint8_t(font[4]) << 8) | std::uint8_t(font[5]);
  if (font.size() > input.size() + 12 + 16 * count) std::abort();
  bool head = false;
  for (std::size_t t = 0; t < count; ++t) {
    std::size_t r = 12 + 16 * t;
    if (r + 16 > font.size()) std::abort();
    std::uint64_t offset = u32(font, r + 8), length = u32(font, r + 12);
    if (offset % 4 != 0 || offset + length > font.size()) std::abort();
    head |= u32(font, r) == 0x68656164 && length >= 12;  // 'head'
  }
  if (head) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < font.size(); i += 4) sum += u32(font, i);
    if (sum != 0xB1B0AFBA) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names = glifora::platform::collectionPostScriptNames(input);
  for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
    if (auto font = glifora::platform::collectionFace(input, i)) check(input, *font);
    if (auto font = glifora::platform::collectionFaceNamed(input, names[i])) check(input, *font);
  }
  return 0;
}
