// Image decoding and the few raster operations the finder needs, on OpenCV,
// GdkPixbuf, libjxl and libpng.
//
// Memory: a decoder given a 20000 × 20000 picture would need more than a
// gigabyte before any shrinking. PNG (non-interlaced) is read row by row with
// libpng into a box-averaged copy; a JPEG's size is read from its header and
// one above kMaxFullPixels is decoded reduced through libjpeg's DCT scaling.
// Other formats above the limit are refused (OpenCV's own pixel limit is set
// to the same figure).
#include "platform/image.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <jxl/decode.h>
#include <png.h>

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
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
// The most bytes of a JPEG read while looking for its frame header.
constexpr std::streamoff kMaxJpegHeaderScan = 1 << 20;
// jxl files are read whole; larger ones are refused.
constexpr std::streamoff kMaxJxlBytes = 256 << 20;

// decodeImage chooses the decoder by this: GdkPixbuf for gif and heif, libjxl for jxl, libpng for
// png and OpenCV for the rest, with GdkPixbuf as second try for unknown.
enum class Format { jpeg, png, gif, bmp, tiff, webp, jp2, jxl, heif, unknown };

// Judges by the first 16 bytes, not by the file's name. In a shorter file n is smaller, and
// `starts` refuses a signature that reaches past n, so the zeros left in the buffer cannot match.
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
  // The number 42 follows the byte-order mark in the order the mark announces: low byte first
  // after II, high byte first after MM.
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return Format::tiff;
  if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Format::webp;
  // Either the boxed file, whose first box is 12 bytes long, or the bare codestream; JPEG XL below
  // has the same two forms.
  if (starts({0, 0, 0, 12, 'j', 'P', ' ', ' '}) || starts({0xFF, 0x4F, 0xFF, 0x51})) {
    return Format::jp2;
  }
  if (starts({0xFF, 0x0A}) || starts({0, 0, 0, 12, 'J', 'X', 'L', ' '})) return Format::jxl;
  // The major brand stands in bytes 8 to 11, hence the demand for 12 bytes read. An ftyp file with
  // a brand not listed here stays unknown.
  if (starts({'f', 't', 'y', 'p'}, 4) && n >= 12) {
    const std::string brand(reinterpret_cast<const char*>(b.data() + 8), 4);
    for (const char* heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1",
                             "avif", "avis"}) {
      if (brand == heif) return Format::heif;
    }
  }
  return Format::unknown;
}

// Each byte is widened before the shift, since a byte above 127 shifted by 24 would not fit an
// int. The bytes 0, 0, 1, 44 give 300.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

// The sides are 64-bit because their product outgrows an int: a JPEG of 65535 × 65535 has
// 4,294,836,225 pixels.
struct Size {
  std::int64_t width = 0, height = 0;
  std::int64_t pixels() const { return width * height; }
};

// Width and height from a PNG's IHDR; nothing when it is not there.
std::optional<Size> pngSize(const std::string& path) {
  // After the 8-byte signature comes the first chunk: its length at 8, its type at 12, then width
  // at 16 and height at 20, so 24 bytes are enough.
  std::array<unsigned char, 24> b{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  if (in.gcount() != static_cast<std::streamsize>(b.size())) return std::nullopt;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return Size{bigEndian32(b.data() + 16), bigEndian32(b.data() + 20)};
}

// Width and height from a JPEG's frame header; nothing when none is found.
std::optional<Size> jpegSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Skips the start marker FF D8, which sniff has already matched. From here the loop goes from
  // segment to segment by their lengths, and a byte other than FF where a marker is due ends the
  // search.
  in.seekg(2);
  unsigned char m[4];
  while (in && in.tellg() < kMaxJpegHeaderScan) {
    if (!in.read(reinterpret_cast<char*>(m), 2)) return std::nullopt;
    if (m[0] != 0xFF) return std::nullopt;
    const int marker = m[1];
    if (marker == 0xFF) {  // fill byte
      // The second FF may itself begin the marker, so one byte is given back: FF FF C0 is read as
      // FF FF and then as FF C0.
      in.seekg(-1, std::ios::cur);
      continue;
    }
    // These markers stand alone, with no length after them; reading one would take the next marker
    // for a length.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (!in.read(reinterpret_cast<char*>(m), 2)) return std::nullopt;
    const int length = (m[0] << 8) | m[1];
    // The length counts its own two bytes, so less than 2 is malformed, and a segment of length 16
    // has 14 bytes left to skip.
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie within the range of the frame markers but are not frame headers, so their
    // bytes would give a false size.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      // f[0] is the sample precision, and the height comes before the width: 08 04 38 07 80 is
      // 1920 × 1080.
      return Size{(f[3] << 8) | f[4], (f[1] << 8) | f[2]};
    }
    in.seekg(length - 2, std::ios::cur);
  }
  return std::nullopt;
}

// OpenCV matrix (grey, BGR or BGRA, 8 or 16 bits) to RGBA.
std::optional<Image> fromMat(const cv::Mat& decoded, bool zeroAlphaMeansOpaque) {
  if (decoded.empty() || decoded.dims != 2) return std::nullopt;
  cv::Mat m = decoded;
  if (m.depth() == CV_16U) {
    // 65535 / 257 is exactly 255, so full 16-bit white stays full white.
    m.convertTo(m, CV_MAKETYPE(CV_8U, m.channels()), 1.0 / 257.0);
  } else if (m.depth() != CV_8U) {
    m.convertTo(m, CV_MAKETYPE(CV_8U, m.channels()));
  }
  cv::Mat rgba;
  bool alpha = false;
  switch (m.channels()) {
    case 1: cv::cvtColor(m, rgba, cv::COLOR_GRAY2RGBA); break;
    case 3: cv::cvtColor(m, rgba, cv::COLOR_BGR2RGBA); break;
    case 4:
      cv::cvtColor(m, rgba, cv::COLOR_BGRA2RGBA);
      alpha = true;
      break;
    default: return std::nullopt;
  }
  if (alpha) {
    cv::Mat a;
    cv::extractChannel(rgba, a, 3);
    double lowest = 0, highest = 0;
    cv::minMaxLoc(a, &lowest, &highest);
    // For the caller, alpha means that some pixel is see-through, not merely that the file has a
    // fourth channel.
    if (lowest >= 255) {
      alpha = false;
    } else if (highest <= 0 && zeroAlphaMeansOpaque) {
      // 32-bit BMPs often leave the fourth byte at 0 without meaning it.
      cv::insertChannel(cv::Mat(a.size(), CV_8U, cv::Scalar(255)), rgba, 3);
      alpha = false;
    }
  }
  Image image{rgba.cols, rgba.rows, alpha, {}};
  image.rgba.assign(rgba.data, rgba.data + rgba.total() * 4);
  if (!rgba.isContinuous()) {
    image.rgba.clear();
    for (int y = 0; y < rgba.rows; ++y) {
      image.rgba.insert(image.rgba.end(), rgba.ptr(y), rgba.ptr(y) + rgba.cols * 4);
    }
  }
  return image;
}

// Has to run before the first imread of the process, which is why decodeWithOpenCv begins with it;
// call_once keeps two threads from setting the environment at the same time.
void limitOpenCvPixels() {
  // Read by OpenCV once, at its first decode; a value the user set wins.
  // OpenCV's log would report unreadable files on stderr; failures are
  // answered by returning nothing instead.
  static std::once_flag once;
  std::call_once(once, [] {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    setenv("OPENCV_IO_MAX_IMAGE_PIXELS", std::to_string(kMaxFullPixels).c_str(), 0);
  });
}

std::optional<Image> decodeWithOpenCv(const std::string& path, Format format) {
  limitOpenCvPixels();
  try {
    if (format == Format::jpeg) {
      // No alpha in JPEG; IMREAD_COLOR applies the EXIF orientation.
      int flags = cv::IMREAD_COLOR;
      // A JPEG whose size is not found keeps the full-size flag and is left to OpenCV's own limit.
      if (const std::optional<Size> size = jpegSize(path); size && size->pixels() > kMaxFullPixels) {
        const std::int64_t p = size->pixels();
        // Halving both sides leaves a quarter of the pixels, so each step allows four times more.
        // 10000 × 8000 is 80,000,000 pixels, above the limit but within four times it, and is read
        // as 5000 × 4000. Past 64 times the limit even an eighth of each side would be too large.
        if (p <= kMaxFullPixels * 4) {
          flags = cv::IMREAD_REDUCED_COLOR_2;
        } else if (p <= kMaxFullPixels * 16) {
          flags = cv::IMREAD_REDUCED_COLOR_4;
        } else if (p <= kMaxFullPixels * 64) {
          flags = cv::IMREAD_REDUCED_COLOR_8;
        } else {
          return std::nullopt;
        }
      }
      return fromMat(cv::imread(path, flags), false);
    }
    // IMREAD_UNCHANGED keeps alpha and 16-bit samples for fromMat to deal with. Only for a BMP is
    // an alpha of 0 throughout taken as opaque; elsewhere it stays fully see-through.
    return fromMat(cv::imread(path, cv::IMREAD_UNCHANGED), format == Format::bmp);
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

// A non-interlaced PNG read row by row and box-averaged by the smallest whole
// factor that brings it within the size, so that only a row and the reduced
// picture are ever in memory.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    // decodePng may return between creating the two structures, so info is handed over only if it
    // exists.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng's own handlers would print; ours stay silent and jump back.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Returning lets libpng go on with the picture, unlike pngError, which must not return.
void pngWarning(png_structp, png_const_charp) {}

// One output row of RGBA from the sums of a block of `rows` input rows.
// Kept out of the function that calls setjmp, whose locals longjmp may clobber.
void writeReducedRow(const std::vector<std::uint32_t>& sums, std::uint32_t ch, std::uint32_t f,
                     std::uint32_t w, std::uint32_t rows, std::uint8_t* dst, std::uint32_t ow) {
  for (std::uint32_t ox = 0; ox < ow; ++ox) {
    // Counts the pixels really summed, as the last block of a row or of the picture may be
    // smaller. With w 1000 and f 3 the last of 334 blocks covers one column; dividing it by the
    // full block would darken the edge.
    const std::uint32_t n = std::min(f, w - ox * f) * rows;
    std::uint8_t v[4] = {0, 0, 0, 0};
    // Adding n / 2 rounds to the nearest value: a sum of 1004 over 9 pixels gives 1008 / 9 = 112,
    // where plain division would give 111.
    for (std::uint32_t c = 0; c < ch; ++c) v[c] = std::uint8_t((sums[ox * ch + c] + n / 2) / n);
    std::uint8_t* p = dst + ox * 4;
    // Without an alpha channel p[3] is not written and keeps the 255 with which readReducedPng
    // filled the picture.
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
// to OpenCV.
bool readReducedPng(PngReader& r, int maxSide, Image& out, std::vector<std::uint8_t>& row,
                    std::vector<std::uint32_t>& sums, bool& interlaced) {
  // An error in any libpng call below comes back here with a nonzero value. longjmp does not run
  // destructors, so the picture and both buffers belong to decodePng and are only referred to
  // here.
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
  // Says that the file carries alpha, as a channel or a tRNS chunk, whether or not a pixel is
  // see-through. It is read before the transformations below change the row format.
  const bool alpha =
      (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  // Palettes become RGB, small grey depths become 8 bits, tRNS becomes an alpha channel and 16-bit
  // samples are scaled to 8. png_read_update_info must come after these calls, so that the channel
  // count and row size asked for below describe the rows as delivered.
  png_set_expand(r.png);
  png_set_scale_16(r.png);
  png_read_update_info(r.png, r.info);
  // Grey, grey and alpha, RGB or RGBA: summed as they come, widened at the end.
  const std::uint32_t ch = png_get_channels(r.png, r.info);
  // png_read_row writes a whole row into `row`, which holds w × ch bytes, so a row of another size
  // is refused.
  if (ch < 1 || ch > 4 || w == 0 || h == 0 || png_get_rowbytes(r.png, r.info) != std::size_t(w) * ch) {
    return false;
  }

  // Rounded up, so the longer side ends within maxSide: 5000 × 3000 at 1024 gives 6023 / 1024 = 5
  // and a picture of 1000 × 600. A picture that already fits gets factor 1 and keeps its pixels.
  const std::uint32_t f = (std::max(w, h) + std::uint32_t(maxSide) - 1) / std::uint32_t(maxSide);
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
      // Counted in bytes, not pixels: the samples of a block's pixels follow one another, and i %
      // ch sends each to the sum of its channel.
      const std::uint32_t n = std::min(f, w - ox * f) * ch;
      for (std::uint32_t i = 0; i < n; ++i) sum[i % ch] += src[i];
      src += n;
    }
    ++rowsInBlock;
    // Writes a row when the block is full or the picture ends. With h 10 and f 4 this happens
    // after rows 3, 7 and 9, and y / f gives output rows 0, 1 and 2. The sums must then start
    // again from 0.
    if (rowsInBlock == f || y + 1 == h) {
      writeReducedRow(sums, ch, f, w, rowsInBlock, out.rgba.data() + std::size_t(y / f) * ow * 4, ow);
      std::fill(sums.begin(), sums.end(), 0);
      rowsInBlock = 0;
    }
  }
  return true;
}

// Each return leaves the closing to PngReader's destructor. `interlaced` lets the caller tell a
// file this reader declines from one that failed.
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

std::optional<Image> decodeWithPixbuf(const std::string& path) {
  int w = 0, h = 0;
  // Reads only the size, without decoding the pixels. When GdkPixbuf does not recognise the file
  // here, the load below settles the matter.
  if (gdk_pixbuf_get_file_info(path.c_str(), &w, &h) && std::int64_t(w) * h > kMaxFullPixels) {
    return std::nullopt;
  }
  GError* error = nullptr;
  GdkPixbuf* loaded = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (error) g_error_free(error);
  if (!loaded) return std::nullopt;
  // This returns a reference of its own even when nothing has to be turned, so `loaded` is
  // released either way. A quarter turn swaps the sides, so the size is taken from the result and
  // not from w and h.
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
    // Rows lie stride bytes apart, which may be more than width × channels because of padding.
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
  // The flag from GdkPixbuf only tells that a channel exists; as in fromMat, it stays set only if
  // a pixel is not fully opaque.
  image.alpha = image.alpha && anyTransparent;
  return image;
}

std::optional<Image> decodeJxl(const std::string& path) {
  // Opened at its end so that tellg gives the size, which is checked before memory is taken for
  // the bytes.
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
  // Says that no more bytes will come, so a truncated file ends in a status that the last branch
  // of the loop turns into a failure.
  JxlDecoderCloseInput(d);
  // RGBA output: libjxl refuses grey output for a colour image.
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  Image image;
  // Each call runs the decoder to its next event: the basic info, where the size is checked, then
  // the request for a buffer, then the finished frame.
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
      // The size the decoder asks for must agree with the width and height noted from the header,
      // or the rows would not lie as the Image describes them.
      if (JxlDecoderImageOutBufferSize(d, &format, &needed) != JXL_DEC_SUCCESS ||
          needed != std::size_t(image.width) * image.height * 4) {
        return std::nullopt;
      }
      image.rgba.resize(needed);
      // The decoder writes into this memory during the following calls, so image.rgba must not be
      // resized before the frame is complete.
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

// Wraps the picture's memory without copying it, so the matrix is good only while the image lives
// and its vector is unchanged. The const is cast away because cv::Mat has no read-only form; use
// the result as a source only.
cv::Mat view(const Image& image) {
  return cv::Mat(image.height, image.width, CV_8UC4, const_cast<std::uint8_t*>(image.rgba.data()));
}

// Brings the longer side down to maxSide and keeps the proportions; it never enlarges, and a
// maxSide of 0 or less means no limit.
Image shrunk(Image image, int maxSide) {
  const int longer = std::max(image.width, image.height);
  if (maxSide <= 0 || longer <= maxSide) return image;
  const double scale = double(maxSide) / longer;
  // The lower bound matters for thin pictures: 5000 × 2 at maxSide 1000 has a height of 0.4, which
  // rounds to 0 and is raised to 1.
  const int w = std::clamp(int(std::lround(image.width * scale)), 1, maxSide);
  const int h = std::clamp(int(std::lround(image.height * scale)), 1, maxSide);
  cv::Mat out;
  cv::resize(view(image), out, cv::Size(w, h), 0, 0, cv::INTER_AREA);
  image.width = w;
  image.height = h;
  // `out` has its own memory, so the old pixels, which the view in the resize pointed at, can be
  // replaced now.
  image.rgba.assign(out.data, out.data + out.total() * 4);
  return image;
}

}  // namespace

// Chooses the decoder by the file's content, then checks and shrinks the result in one place for
// all of them. Exceptions from OpenCV and a failed allocation end as no image.
std::optional<Image> decodeImage(const std::string& path, int maxSide) {
  if (!std::ifstream(path, std::ios::binary)) return std::nullopt;
  const Format format = sniff(path);
  std::optional<Image> image;
  try {
    switch (format) {
      case Format::gif:
      case Format::heif: image = decodeWithPixbuf(path); break;
      case Format::jxl: image = decodeJxl(path); break;
      case Format::png: {
        bool interlaced = false;
        // The reader has already averaged the picture down to within maxSide, so shrunk returns it
        // as it is, and the longer side may end below maxSide.
        image = decodePng(path, maxSide, interlaced);
        const std::optional<Size> size = pngSize(path);
        // Only an interlaced file gets a second try, since its rows do not come complete from top
        // to bottom. OpenCV holds the whole picture in memory, hence the limit on pixels.
        if (!image && interlaced && size && size->pixels() <= kMaxFullPixels) {
          image = decodeWithOpenCv(path, format);
        }
        break;
      }
      case Format::unknown:
        image = decodeWithOpenCv(path, format);
        // GdkPixbuf may have a loader for a format that neither sniff nor OpenCV recognises.
        if (!image) image = decodeWithPixbuf(path);
        break;
      default: image = decodeWithOpenCv(path, format); break;
    }
    // view and the later operations address width × height × 4 bytes, so a result of another
    // length is turned away here.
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

// The rectangle must lie within the image, as rows are addressed directly: with x 2, y 1 and an
// image 10 wide, copying starts at byte (1 × 10 + 2) × 4 = 48. The alpha flag is that of the whole
// image, so a cut of opaque pixels may still carry it.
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
  // The longer of two opposite edges sets the size, so the nearer side of a slanted cut keeps its
  // detail and the shorter one is stretched.
  const double w = std::max(length(topLeft, topRight), length(bottomLeft, bottomRight));
  const double h = std::max(length(topLeft, bottomLeft), length(topRight, bottomRight));
  // Written as the negation of what must hold, so that a width or height that is not a number is
  // refused too, because comparing it gives false.
  if (!(w >= 1 && h >= 1 && w <= kMaxStraightSide && h <= kMaxStraightSide)) return std::nullopt;
  const int ow = int(std::ceil(w));
  const int oh = int(std::ceil(h));
  try {
    const cv::Point2f from[4] = {{float(topLeft.x), float(topLeft.y)},
                                 {float(topRight.x), float(topRight.y)},
                                 {float(bottomLeft.x), float(bottomLeft.y)},
                                 {float(bottomRight.x), float(bottomRight.y)}};
    // Both arrays list the corners in the same order: top left, top right, bottom left, bottom
    // right. Changing the order in one alone would mirror or twist the cut.
    const cv::Point2f to[4] = {{0, 0}, {float(ow), 0}, {0, float(oh)}, {float(ow), float(oh)}};
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);
    cv::Mat out;
    // Corners may lie at or past the image's border, where cubic sampling needs pixels that are
    // not there; repeating the edge keeps a dark rim out of the cut.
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
    // Mixes with white in proportion to the missing alpha: black at alpha 128 gives 255 × 127 /
    // 255 = 127.
    if (image.alpha) v = (v * p[3] + 255.0 * (255 - p[3])) / 255.0;
    grey[i] = std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
  }
  if (width == image.width && height == image.height) return grey;
  try {
    const cv::Mat src(image.height, image.width, CV_8UC1, grey.data());
    cv::Mat out;
    // Averaging suits only a picture that grows in neither direction; if one side grows, cubic
    // interpolation is used for both.
    const bool shrinking = width <= image.width && height <= image.height;
    cv::resize(src, out, cv::Size(width, height), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_CUBIC);
    return std::vector<std::uint8_t>(out.data, out.data + out.total());
  } catch (const cv::Exception&) {
    // The caller still gets a buffer of the size it asked for, blank white like the see-through
    // pixels above.
    return std::vector<std::uint8_t>(std::size_t(width) * height, 255);
  }
}

std::optional<std::vector<std::uint8_t>> encodeGreyPng(int width, int height,
                                                       const std::uint8_t* pixels) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return std::nullopt;
  try {
    // Wraps the caller's pixels without a copy, so the rows must follow each other at exactly
    // width bytes, with no padding; imencode only reads them.
    const cv::Mat m(height, width, CV_8UC1, const_cast<std::uint8_t*>(pixels));
    std::vector<std::uint8_t> bytes;
    if (!cv::imencode(".png", m, bytes) || bytes.empty()) return std::nullopt;
    return bytes;
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
}

}  // namespace glifora::platform
