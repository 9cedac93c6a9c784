/*
 * Turns 8-bit grey or premultiplied RGBA pixels into PNG, either as bytes in memory or as a file
 * written row by row. Both RGBA routes pass through the same conversion to straight alpha before
 * libpng sees the pixels. The file route pulls its rows from the caller's function band by band
 * and itself holds just one converted row.
 */
#include "platform/png_encoding.hpp"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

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
  // With a null buffer libpng only reports the length needed; `size` then serves as the buffer's
  // capacity in the second call.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, rowBytes, nullptr) ||
      size == 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, rowBytes, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

// Premultiplied RGBA to straight, for PNG.
void unpremultiply(const std::uint8_t* in, std::size_t bytes, std::uint8_t* out) {
  for (std::size_t i = 0; i < bytes; i += 4) {
    const unsigned a = in[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap
      // holds a colour larger than its alpha at 255. Each byte is read before it is overwritten,
      // so `in` and `out` may be the same buffer.
      out[i + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (in[i + c] * 255u + a / 2) / a));
    }
    out[i + 3] = std::uint8_t(a);
  }
}

// Both pointers are borrowed from writeRgbaPngFile and must stay valid until writeRows returns.
struct RowSource {
  int width, height, bandHeight;
  const std::function<const std::uint8_t*(int)>* band;
  std::uint8_t* straight;  // one row
};

// libpng requires that an error handler not return, hence the jump to the setjmp in writeRows.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// libpng's row writer reports errors by longjmp back to its setjmp: this
// frame holds nothing with a destructor, and `band` has returned before
// libpng is called again.
bool writeRows(std::FILE* file, const RowSource& source) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A null `info` is tested first; after a jump, setjmp returns non-zero and the same branch frees
  // the structs.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(source.width), png_uint_32(source.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t row = std::size_t(source.width) * 4;
  // With height 10 and bandHeight 4 the bands start at rows 0, 4 and 8, and the last supplies two
  // rows.
  for (int first = 0; first < source.height; first += source.bandHeight) {
    const std::uint8_t* rows = nullptr;
    // An exception leaving here would skip freeing libpng's structs, so it counts as giving up,
    // like null.
    try {
      rows = (*source.band)(first);
    } catch (...) {
      rows = nullptr;
    }
    if (!rows) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    for (int y = first; y < std::min(source.height, first + source.bandHeight); ++y) {
      unpremultiply(rows + std::size_t(y - first) * row, row, source.straight);
      png_write_row(png, source.straight);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writeRgbaPngFile(const std::string& path, int width, int height, int bandHeight,
                      const std::function<const std::uint8_t*(int firstRow)>& band) {
  if (width <= 0 || height <= 0 || bandHeight <= 0) return false;
  // Owned here rather than in writeRows, where a longjmp would bypass its destructor.
  std::vector<std::uint8_t> straight(std::size_t(width) * 4);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = writeRows(file, {width, height, bandHeight, &band, straight.data()});
  // fclose comes first so that the file is closed even after a failed write; flushing the last
  // buffered bytes can itself fail.
  return std::fclose(file) == 0 && written;
}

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
    // Padding between rows is dropped: at width 3 and rowBytes 16, 12 bytes are kept and 4
    // skipped.
    std::copy_n(premultiplied + y * rowBytes, row, straight.begin() + std::ptrdiff_t(y * row));
  }
  unpremultiply(straight.data(), straight.size(), straight.data());
  return writePng(width, height, PNG_FORMAT_RGBA, straight.data(), width * 4);
}

}  // namespace glifora::platform
