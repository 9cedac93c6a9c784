/*
 * Turns rows of raw pixels into PNG bytes held in memory. Both encoders check their arguments and
 * then share one writer; the RGBA one first builds a tightly packed copy with straight alpha,
 * leaving the caller's pixels untouched.
 */
#include "platform/png_encoding.hpp"

#include <png.h>

#include <algorithm>
#include <cstddef>

namespace glifora::platform {

namespace {

// The simplified libpng writer into memory: size first, then the bytes.
std::optional<std::vector<std::uint8_t>> writePng(int width, int height, png_uint_32 format,
                                                  const std::uint8_t* pixels, int rowBytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  image.flags = PNG_IMAGE_FLAG_FAST;  // drawn on demand: speed matters more than size
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed, which sizes the vector for the second
  // call.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, rowBytes, nullptr) ||
      size == 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, rowBytes, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The second call sets size to the bytes really written, so the vector is cut to match.
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeGreyPng(int width, int height,
                                                       const std::uint8_t* pixels) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return std::nullopt;
  return writePng(width, height, PNG_FORMAT_GRAY, pixels, width);
}

std::optional<std::vector<std::uint8_t>> encodeRgbaPng(int width, int height,
                                                       const std::uint8_t* premultiplied,
                                                       std::size_t rowBytes) {
  if (width <= 0 || height <= 0 || premultiplied == nullptr) return std::nullopt;
  const std::size_t row = std::size_t(width) * 4;
  if (rowBytes == 0) rowBytes = row;
  if (rowBytes < row) return std::nullopt;
  // PNG keeps straight alpha.
  std::vector<std::uint8_t> straight(row * height);
  for (int y = 0; y < height; ++y) {
    // Drops any padding between rows: with width 3 and rowBytes 40, row 2 is read from offset 80
    // and written at 24.
    std::copy_n(premultiplied + y * rowBytes, row, straight.begin() + std::ptrdiff_t(y * row));
  }
  for (std::size_t i = 0; i < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
      // colour above its alpha would exceed 255 and is capped, and alpha 0 gives 0 without
      // dividing.
      straight[i + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
  }
  return writePng(width, height, PNG_FORMAT_RGBA, straight.data(), width * 4);
}

}  // namespace glifora::platform
