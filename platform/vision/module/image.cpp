// Image decoding and the few raster operations the finder needs, on
// GdkPixbuf, libjxl, libpng, Leptonica (JPEG 2000) and OpenCV's core and
// image processing. OpenCV's image codecs are left out on purpose: Debian's
// build of them loads GDAL, GDCM, HDF5 and database clients into the process
// and makes every start of a program linking them slower by a tenth of a
// second and more.
//
// Memory: a decoder given a 20000 × 20000 picture would need more than a
// gigabyte before any shrinking. PNG (non-interlaced) is read row by row with
// libpng into a box-averaged copy; a JPEG above kMaxFullPixels is decoded
// reduced (GdkPixbuf's JPEG loader scales in the DCT when asked for a smaller
// size). Other formats above the limit are refused.
#include "platform/vision/image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <jxl/decode.h>
#include <png.h>

#include <leptonica/allheaders.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace glifora::platform {
namespace {

// The most pixels decoded at full size; about 140 MB of RGBA.
constexpr std::int64_t kMaxFullPixels = 36'000'000;
// The largest side of a straightened cut.
constexpr double kMaxStraightSide = 16384;
// A JPEG is decoded reduced up to this factor in each direction (libjpeg's
// DCT scaling goes down to 1/8); larger ones are refused.
constexpr std::int64_t kMaxJpegReduction = 8;
// jxl files are read whole; larger ones are refused.
constexpr std::streamoff kMaxJxlBytes = 256 << 20;

enum class Format { jpeg, png, gif, bmp, tiff, webp, jp2, jxl, heif, unknown };

Format sniff(const std::string& path) {
  std::array<unsigned char, 16> b{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Format::unknown;
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  const std::size_t n = static_cast<std::size_t>(in.gcount());
  auto starts = [&](std::initializer_list<int> bytes, std::size_t at = 0) {
    if (at + bytes.size() > n) return false;
    std::size_t i = at;
    for (int v : bytes) {
      if (b[i++] != v) return false;
    }
    return true;
  };
  if (starts({0xFF, 0xD8, 0xFF})) return Format::jpeg;
  if (starts({0x89, 'P', 'N', 'G'})) return Format::png;
  if (starts({'G', 'I', 'F', '8'})) return Format::gif;
  if (starts({'B', 'M'})) return Format::bmp;
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return Format::tiff;
  if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Format::webp;
  if (starts({0, 0, 0, 12, 'j', 'P', ' ', ' '}) || starts({0xFF, 0x4F, 0xFF, 0x51})) {
    return Format::jp2;
  }
  if (starts({0xFF, 0x0A}) || starts({0, 0, 0, 12, 'J', 'X', 'L', ' '})) return Format::jxl;
  if (starts({'f', 't', 'y', 'p'}, 4) && n >= 12) {
    const std::string brand(reinterpret_cast<const char*>(b.data() + 8), 4);
    for (const char* heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1",
                             "avif", "avis"}) {
      if (brand == heif) return Format::heif;
    }
  }
  return Format::unknown;
}

// A non-interlaced PNG read row by row and box-averaged by a whole factor,
// so that only a row and the reduced picture are ever in memory. The factor
// is the largest that keeps the longer side at `maxSide` or more, raised
// only as far as needed to stay within kMaxFullPixels; the exact shrinking to
// `maxSide` comes after.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng's own handlers would print; ours stay silent and jump back.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// One output row of RGBA from the sums of a block of `rows` input rows.
// Kept out of the function that calls setjmp, whose locals longjmp may clobber.
void writeReducedRow(const std::vector<std::uint32_t>& sums, std::uint32_t ch, std::uint32_t f,
                     std::uint32_t w, std::uint32_t rows, std::uint8_t* dst, std::uint32_t ow) {
  for (std::uint32_t ox = 0; ox < ow; ++ox) {
    const std::uint32_t n = std::min(f, w - ox * f) * rows;
    std::uint8_t v[4] = {0, 0, 0, 0};
    for (std::uint32_t c = 0; c < ch; ++c) v[c] = std::uint8_t((sums[ox * ch + c] + n / 2) / n);
    std::uint8_t* p = dst + ox * 4;
    if (ch <= 2) {
      p[0] = p[1] = p[2] = v[0];
      if (ch == 2) p[3] = v[1];
    } else {
      p[0] = v[0];
      p[1] = v[1];
      p[2] = v[2];
      if (ch == 4) p[3] = v[3];
    }
  }
}

// `interlaced` is set when the file is interlaced, which this reader leaves
// to GdkPixbuf.
bool readReducedPng(PngReader& r, int maxSide, Image& out, std::vector<std::uint8_t>& row,
                    std::vector<std::uint32_t>& sums, bool& interlaced) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info);
  const png_uint_32 h = png_get_image_height(r.png, r.info);
  const int colour = png_get_color_type(r.png, r.info);
  if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE) {
    interlaced = true;
    return false;
  }
  const bool alpha =
      (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  png_set_expand(r.png);
  png_set_scale_16(r.png);
  png_read_update_info(r.png, r.info);
  // Grey, grey and alpha, RGB or RGBA: summed as they come, widened at the end.
  const std::uint32_t ch = png_get_channels(r.png, r.info);
  if (ch < 1 || ch > 4 || w == 0 || h == 0 || png_get_rowbytes(r.png, r.info) != std::size_t(w) * ch) {
    return false;
  }

  std::uint32_t f = std::max<std::uint32_t>(1, std::max(w, h) / std::uint32_t(maxSide));
  auto reducedPixels = [&](std::uint32_t k) {
    return std::int64_t((w + k - 1) / k) * std::int64_t((h + k - 1) / k);
  };
  while (reducedPixels(f) > kMaxFullPixels) ++f;
  const std::uint32_t ow = (w + f - 1) / f;
  const std::uint32_t oh = (h + f - 1) / f;
  out.width = int(ow);
  out.height = int(oh);
  out.alpha = alpha;
  out.rgba.assign(std::size_t(ow) * oh * 4, 255);
  row.resize(std::size_t(w) * ch);
  sums.assign(std::size_t(ow) * ch, 0);
  std::uint32_t rowsInBlock = 0;
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(r.png, row.data(), nullptr);
    const std::uint8_t* src = row.data();
    for (std::uint32_t ox = 0; ox < ow; ++ox) {
      std::uint32_t* sum = sums.data() + std::size_t(ox) * ch;
      const std::uint32_t n = std::min(f, w - ox * f) * ch;
      for (std::uint32_t i = 0; i < n; ++i) sum[i % ch] += src[i];
      src += n;
    }
    ++rowsInBlock;
    if (rowsInBlock == f || y + 1 == h) {
      writeReducedRow(sums, ch, f, w, rowsInBlock, out.rgba.data() + std::size_t(y / f) * ow * 4, ow);
      std::fill(sums.begin(), sums.end(), 0);
      rowsInBlock = 0;
    }
  }
  return true;
}

std::optional<Image> decodePng(const std::string& path, int maxSide, bool& interlaced) {
  PngReader r;
  r.file = std::fopen(path.c_str(), "rb");
  if (!r.file) return std::nullopt;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!r.png) return std::nullopt;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return std::nullopt;
  Image out;
  std::vector<std::uint8_t> row;
  std::vector<std::uint32_t> sums;
  if (!readReducedPng(r, maxSide, out, row, sums, interlaced)) return std::nullopt;
  return out;
}

// Everything but PNG and JPEG XL. A JPEG above kMaxFullPixels is asked for
// at a size within `maxSide`, which GdkPixbuf's loader decodes reduced;
// other formats above the limit are refused.
std::optional<Image> decodeWithPixbuf(const std::string& path, Format format, int maxSide) {
  int w = 0, h = 0;
  if (!gdk_pixbuf_get_file_info(path.c_str(), &w, &h)) return std::nullopt;
  const std::int64_t area = std::int64_t(w) * h;
  const bool reduced = area > kMaxFullPixels;
  if (reduced && (format != Format::jpeg ||
                  area > kMaxFullPixels * kMaxJpegReduction * kMaxJpegReduction)) {
    return std::nullopt;
  }
  GError* error = nullptr;
  GdkPixbuf* loaded = reduced ? gdk_pixbuf_new_from_file_at_scale(path.c_str(), maxSide, maxSide,
                                                                   TRUE, &error)
                              : gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (error) g_error_free(error);
  if (!loaded) return std::nullopt;
  GdkPixbuf* pixbuf = gdk_pixbuf_apply_embedded_orientation(loaded);
  g_object_unref(loaded);
  if (!pixbuf) return std::nullopt;
  std::unique_ptr<GdkPixbuf, void (*)(gpointer)> owned(pixbuf, g_object_unref);

  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4)) {
    return std::nullopt;
  }
  Image image{gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
              gdk_pixbuf_get_has_alpha(pixbuf) != 0, {}};
  if (image.empty()) return std::nullopt;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  image.rgba.resize(std::size_t(image.width) * image.height * 4);
  bool anyTransparent = false;
  for (int y = 0; y < image.height; ++y) {
    const guint8* src = pixels + std::size_t(y) * stride;
    std::uint8_t* dst = image.rgba.data() + std::size_t(y) * image.width * 4;
    for (int x = 0; x < image.width; ++x) {
      dst[x * 4 + 0] = src[x * channels + 0];
      dst[x * 4 + 1] = src[x * channels + 1];
      dst[x * 4 + 2] = src[x * channels + 2];
      dst[x * 4 + 3] = channels == 4 ? src[x * channels + 3] : 255;
      anyTransparent |= dst[x * 4 + 3] != 255;
    }
  }
  image.alpha = image.alpha && anyTransparent;
  return image;
}

// JPEG 2000, for which Debian has no GdkPixbuf loader, through Leptonica's
// OpenJPEG reader.
std::optional<Image> decodeJp2(const std::string& path) {
  l_int32 w = 0, h = 0;
  if (readHeaderJp2k(path.c_str(), &w, &h, nullptr, nullptr, nullptr) != 0 ||
      std::int64_t(w) * h > kMaxFullPixels) {
    return std::nullopt;
  }
  Pix* read = pixReadJp2k(path.c_str(), 1, nullptr, 0, 0);
  if (!read) return std::nullopt;
  const bool hasAlpha = pixGetSpp(read) == 4;
  Pix* rgba = pixConvertTo32(read);
  pixDestroy(&read);
  if (!rgba) return std::nullopt;
  if (hasAlpha) pixSetSpp(rgba, 4);
  Image image{pixGetWidth(rgba), pixGetHeight(rgba), false, {}};
  image.rgba.resize(std::size_t(image.width) * image.height * 4);
  const l_uint32* data = pixGetData(rgba);
  const l_int32 wpl = pixGetWpl(rgba);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      l_int32 r = 0, g = 0, b = 0, a = 255;
      extractRGBAValues(data[std::size_t(y) * wpl + x], &r, &g, &b, hasAlpha ? &a : nullptr);
      std::uint8_t* p = image.rgba.data() + (std::size_t(y) * image.width + x) * 4;
      p[0] = std::uint8_t(r);
      p[1] = std::uint8_t(g);
      p[2] = std::uint8_t(b);
      p[3] = std::uint8_t(a);
      image.alpha |= a != 255;
    }
  }
  pixDestroy(&rgba);
  return image;
}

// 32-bit BMPs often leave the fourth byte at 0 without meaning it.
void opaqueIfAllTransparent(Image& image) {
  if (!image.alpha) return;
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] != 0) return;
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  image.alpha = false;
}

std::optional<Image> decodeJxl(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxJxlBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;

  std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> decoder(JxlDecoderCreate(nullptr),
                                                              JxlDecoderDestroy);
  if (!decoder) return std::nullopt;
  JxlDecoder* d = decoder.get();
  if (JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(d, bytes.data(), bytes.size()) != JXL_DEC_SUCCESS) {
    return std::nullopt;
  }
  JxlDecoderCloseInput(d);
  // RGBA output: libjxl refuses grey output for a colour image.
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  Image image;
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(d);
    if (status == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS) return std::nullopt;
      std::int64_t w = info.xsize, h = info.ysize;
      if (info.orientation >= JXL_ORIENT_TRANSPOSE) std::swap(w, h);  // turned by 90°
      if (w <= 0 || h <= 0 || w * h > kMaxFullPixels) return std::nullopt;
      image.width = int(w);
      image.height = int(h);
      image.alpha = info.alpha_bits > 0;
    } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      std::size_t needed = 0;
      if (JxlDecoderImageOutBufferSize(d, &format, &needed) != JXL_DEC_SUCCESS ||
          needed != std::size_t(image.width) * image.height * 4) {
        return std::nullopt;
      }
      image.rgba.resize(needed);
      if (JxlDecoderSetImageOutBuffer(d, &format, image.rgba.data(), needed) != JXL_DEC_SUCCESS) {
        return std::nullopt;
      }
    } else if (status == JXL_DEC_FULL_IMAGE) {
      break;  // the first frame is the image
    } else {
      return std::nullopt;  // error, truncated input, or success without a frame
    }
  }
  if (image.empty() || image.rgba.empty()) return std::nullopt;
  return image;
}

cv::Mat view(const Image& image) {
  return cv::Mat(image.height, image.width, CV_8UC4, const_cast<std::uint8_t*>(image.rgba.data()));
}

Image shrunk(Image image, int maxSide) {
  const int longer = std::max(image.width, image.height);
  if (maxSide <= 0 || longer <= maxSide) return image;
  const double scale = double(maxSide) / longer;
  const int w = std::clamp(int(std::lround(image.width * scale)), 1, maxSide);
  const int h = std::clamp(int(std::lround(image.height * scale)), 1, maxSide);
  cv::Mat out;
  cv::resize(view(image), out, cv::Size(w, h), 0, 0, cv::INTER_AREA);
  image.width = w;
  image.height = h;
  image.rgba.assign(out.data, out.data + out.total() * 4);
  return image;
}

}  // namespace

std::optional<Image> decodeImage(const std::string& path, int maxSide) {
  if (!std::ifstream(path, std::ios::binary)) return std::nullopt;
  const Format format = sniff(path);
  std::optional<Image> image;
  try {
    switch (format) {
      case Format::jxl: image = decodeJxl(path); break;
      case Format::jp2: image = decodeJp2(path); break;
      case Format::png: {
        bool interlaced = false;
        image = decodePng(path, maxSide, interlaced);
        if (!image && interlaced) image = decodeWithPixbuf(path, format, maxSide);
        break;
      }
      case Format::bmp:
        image = decodeWithPixbuf(path, format, maxSide);
        if (image) opaqueIfAllTransparent(*image);
        break;
      default: image = decodeWithPixbuf(path, format, maxSide); break;
    }
    if (!image || image->empty() ||
        image->rgba.size() != std::size_t(image->width) * image->height * 4) {
      return std::nullopt;
    }
    return shrunk(std::move(*image), maxSide);
  } catch (const cv::Exception&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Image cropImage(const Image& image, int x, int y, int width, int height) {
  Image out{width, height, image.alpha, {}};
  out.rgba.resize(std::size_t(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = image.rgba.data() + (std::size_t(y + row) * image.width + x) * 4;
    std::copy(src, src + std::size_t(width) * 4, out.rgba.data() + std::size_t(row) * width * 4);
  }
  return out;
}

std::optional<Image> straighten(const Image& image, Point topLeft, Point topRight,
                                Point bottomLeft, Point bottomRight) {
  if (image.empty()) return std::nullopt;
  auto length = [](Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); };
  const double w = std::max(length(topLeft, topRight), length(bottomLeft, bottomRight));
  const double h = std::max(length(topLeft, bottomLeft), length(topRight, bottomRight));
  if (!(w >= 1 && h >= 1 && w <= kMaxStraightSide && h <= kMaxStraightSide)) return std::nullopt;
  const int ow = int(std::ceil(w));
  const int oh = int(std::ceil(h));
  try {
    const cv::Point2f from[4] = {{float(topLeft.x), float(topLeft.y)},
                                 {float(topRight.x), float(topRight.y)},
                                 {float(bottomLeft.x), float(bottomLeft.y)},
                                 {float(bottomRight.x), float(bottomRight.y)}};
    const cv::Point2f to[4] = {{0, 0}, {float(ow), 0}, {0, float(oh)}, {float(ow), float(oh)}};
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);
    cv::Mat out;
    cv::warpPerspective(view(image), out, transform, cv::Size(ow, oh), cv::INTER_CUBIC,
                        cv::BORDER_REPLICATE);
    Image result{ow, oh, image.alpha, {}};
    result.rgba.assign(out.data, out.data + out.total() * 4);
    return result;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

std::vector<std::uint8_t> greyScaled(const Image& image, int width, int height) {
  std::vector<std::uint8_t> grey(std::size_t(image.width) * image.height);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const std::uint8_t* p = image.rgba.data() + i * 4;
    // Rec. 601 luma, over white where the pixel is see-through.
    double v = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    if (image.alpha) v = (v * p[3] + 255.0 * (255 - p[3])) / 255.0;
    grey[i] = std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
  }
  if (width == image.width && height == image.height) return grey;
  try {
    const cv::Mat src(image.height, image.width, CV_8UC1, grey.data());
    cv::Mat out;
    const bool shrinking = width <= image.width && height <= image.height;
    cv::resize(src, out, cv::Size(width, height), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_CUBIC);
    return std::vector<std::uint8_t>(out.data, out.data + out.total());
  } catch (const cv::Exception&) {
    return std::vector<std::uint8_t>(std::size_t(width) * height, 255);
  }
}

}  // namespace glifora::platform
