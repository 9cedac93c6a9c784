// Where glyphs become pixels for the pictures of the scheme (preview lines,
// glyph atlases): a face sized to a pixel size, and a canvas of the text's
// colour that glyph bitmaps and outline coverage are laid over.
// Adapter-internal: includes FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/png_encoding.hpp"

namespace glifora::platform {

// A thread keeps at most this much of its canvas for the next picture.
inline constexpr std::size_t kKeptCanvasBytes = 8u << 20;

// Sets the face to `pixels` per em; for a font of bitmap strikes only, picks
// the strike to scale from and returns the factor from it. 0 when the face
// cannot be sized.
double sizeFace(FT_Face face, double pixels);

// A premultiplied RGBA canvas that glyph bitmaps are laid over. Its memory
// is the thread's, kept from one picture to the next: a fresh megabyte per
// preview costs more in page faults than drawing the letters. One canvas per
// thread at a time.
class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t colour)
      : width_(width), height_(height), pixels_(threadPixels()),
        red_((colour >> 16) & 0xFF), green_((colour >> 8) & 0xFF), blue_(colour & 0xFF) {
    pixels_.assign(std::size_t(width) * height * 4, 0);
  }
  ~Canvas() {
    if (pixels_.capacity() > kKeptCanvasBytes) std::vector<std::uint8_t>().swap(pixels_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool inked() const { return inked_; }

  // Lays the bitmap with its top-left corner at (left, top), scaled by
  // `scale` (box-averaged when it shrinks).
  void draw(const FT_Bitmap& bitmap, double left, double top, double scale) {
    const int w = int(std::ceil(bitmap.width * scale)), h = int(std::ceil(bitmap.rows * scale));
    const int x0 = int(std::lround(left)), y0 = int(std::lround(top));
    if (scale == 1 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
      for (int y = std::max(0, -y0); y < int(bitmap.rows) && y0 + y < height_; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = std::max(0, -x0); x < int(bitmap.width) && x0 + x < width_; ++x) {
          layCoverage(row[x], x0 + x, y0 + y);
        }
      }
      return;
    }
    for (int y = std::max(0, -y0); y < h && y0 + y < height_; ++y) {
      for (int x = std::max(0, -x0); x < w && x0 + x < width_; ++x) {
        std::uint32_t rgba[4] = {0, 0, 0, 0};
        if (!sample(bitmap, x, y, scale, rgba) || rgba[3] == 0) continue;
        lay(rgba, x0 + x, y0 + y);
      }
    }
  }

  // Lays a grey picture of w × h whose top-left pixel goes to (x0, y0),
  // wholly within the canvas: 255 blank, 0 full ink.
  void drawDarkened(const std::uint8_t* grey, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) layCoverage(255 - grey[std::size_t(y) * w + x], x0 + x, y0 + y);
    }
  }

  // Blank again, for the next picture of the same size.
  void clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    inked_ = false;
  }

  // Premultiplied RGBA, rows from the top, width × 4 bytes each.
  const std::uint8_t* pixels() const { return pixels_.data(); }

  std::optional<std::vector<std::uint8_t>> png() const {
    return encodeRgbaPng(width_, height_, pixels_.data(), std::size_t(width_) * 4);
  }

 private:
  void layCoverage(std::uint32_t coverage, int x, int y) {
    if (coverage == 0) return;
    std::uint32_t rgba[4] = {0, 0, 0, 0};
    addCoverage(coverage, rgba);
    lay(rgba, x, y);
  }

  // Composites a premultiplied pixel over the canvas's pixel (x, y).
  void lay(const std::uint32_t rgba[4], int x, int y) {
    std::uint8_t* d = &pixels_[(std::size_t(y) * width_ + std::size_t(x)) * 4];
    const std::uint32_t keep = 255 - rgba[3];
    for (int c = 0; c < 4; ++c) {
      d[c] = std::uint8_t(std::min<std::uint32_t>(255, rgba[c] + (d[c] * keep + 127) / 255));
    }
    inked_ = true;
  }

  static std::vector<std::uint8_t>& threadPixels() {
    thread_local std::vector<std::uint8_t> pixels;
    return pixels;
  }

  // Premultiplied RGBA of the scaled bitmap's pixel (x, y): the average of
  // the source pixels it covers.
  bool sample(const FT_Bitmap& bitmap, int x, int y, double scale, std::uint32_t out[4]) const {
    const int sx0 = int(x / scale), sy0 = int(y / scale);
    const int sx1 = std::max(sx0 + 1, int((x + 1) / scale)), sy1 = std::max(sy0 + 1, int((y + 1) / scale));
    std::uint32_t sum[4] = {0, 0, 0, 0}, n = 0;
    for (int sy = sy0; sy < sy1 && sy < int(bitmap.rows); ++sy) {
      const unsigned char* row = bitmap.buffer + std::ptrdiff_t(sy) * bitmap.pitch;
      for (int sx = sx0; sx < sx1 && sx < int(bitmap.width); ++sx) {
        ++n;
        switch (bitmap.pixel_mode) {
          case FT_PIXEL_MODE_GRAY:
            addCoverage(row[sx] * 255u / std::max(1u, unsigned(bitmap.num_grays - 1)), sum);
            break;
          case FT_PIXEL_MODE_MONO:
            addCoverage((row[sx >> 3] & (0x80 >> (sx & 7))) ? 255 : 0, sum);
            break;
          case FT_PIXEL_MODE_BGRA: {
            const unsigned char* p = row + sx * 4;
            sum[0] += p[2], sum[1] += p[1], sum[2] += p[0], sum[3] += p[3];
            break;
          }
          default:
            return false;
        }
      }
    }
    if (n == 0) return false;
    for (int c = 0; c < 4; ++c) out[c] = (sum[c] + n / 2) / n;
    return true;
  }

  void addCoverage(std::uint32_t a, std::uint32_t sum[4]) const {
    sum[0] += (red_ * a + 127) / 255, sum[1] += (green_ * a + 127) / 255,
        sum[2] += (blue_ * a + 127) / 255, sum[3] += a;
  }

  int width_, height_;
  std::vector<std::uint8_t>& pixels_;
  std::uint32_t red_, green_, blue_;
  bool inked_ = false;
};

}  // namespace glifora::platform
