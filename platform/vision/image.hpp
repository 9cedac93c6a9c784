// Raster images for the image font finder: decoding files of the common
// formats, cutting, straightening, scaling to grey and PNG output.
//
// Decoding goes through libpng (png), libjxl (jxl), Leptonica (jp2) and
// GdkPixbuf (jpg, gif, tif, bmp, webp, heic, heif, avif and whatever else its
// loaders know), chosen by the file's first bytes.
// Nothing here throws; a file or an operation that fails gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/outline.hpp"

namespace glifora::platform {

// 8-bit RGBA pixels, rows from the top down, straight (not premultiplied)
// alpha. `alpha` is false when the source had no transparency at all; the
// fourth byte of every pixel is then 255.
struct Image {
  int width = 0;
  int height = 0;
  bool alpha = false;
  std::vector<std::uint8_t> rgba;  // width·height·4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
};

// Decodes the first image of the file with its orientation applied and its
// longer side shrunk to at most `maxSide` pixels. Images far larger than that
// are decoded at a reduced size where the format allows it (JPEG scaling,
// PNG row by row) and refused otherwise, so memory stays bounded. Nothing
// when the file is not an image these libraries can read.
std::optional<Image> decodeImage(const std::string& path, int maxSide);

// The rectangle (x, y, width, height) of the image, which must lie inside it.
Image cropImage(const Image& image, int x, int y, int width, int height);

// The quadrilateral with the given corners (pixels, origin at the top left)
// straightened into an upright image, the top-left corner ending at the top
// left; the image is extended beyond its edges by repeating its edge pixels.
// Nothing when the corners make no usable quadrilateral.
std::optional<Image> straighten(const Image& image, Point topLeft, Point topRight,
                                Point bottomLeft, Point bottomRight);

// The image scaled to width × height (area averaging when shrinking, cubic
// when growing) and turned into 8-bit grey, 0 black, 255 white; transparent
// parts are taken as drawn over white.
std::vector<std::uint8_t> greyScaled(const Image& image, int width, int height);

}  // namespace glifora::platform
