// For tests: a PNG the program wrote, decoded to straight-alpha RGBA.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace glifora::platform {

struct TestPng {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha
};

// Empty (zero size) when the bytes are no PNG libpng can read.
inline TestPng decodeTestPng(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TestPng out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

}  // namespace glifora::platform
