#include "platform/vision/image.hpp"
#include "platform/png_encoding.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace glifora::platform {
namespace {

std::string picture(const std::string& name) {
  return (std::filesystem::path(GLIFORA_TESTDATA) / "images" / name).string();
}

// Whether a library whose file name holds `name` is loaded in this process.
bool loaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

// Taken before main, when only the libraries the program links are loaded.
const bool kOpenCvAtStart = loaded("libopencv_core");
const bool kTesseractAtStart = loaded("libtesseract");

// The heavy libraries come with the vision module on the first picture read,
// not with every program that links the adapters.
TEST(VisionModule, LoadedWhenAPictureIsFirstRead) {
  EXPECT_FALSE(kOpenCvAtStart);
  EXPECT_FALSE(kTesseractAtStart);
  ASSERT_TRUE(decodeImage(picture("kutu.png"), 4096));
  EXPECT_TRUE(loaded("libopencv_core"));
  EXPECT_TRUE(loaded("libtesseract"));
}

std::uint8_t grey(const Image& image, int x, int y) {
  return image.rgba[(std::size_t(y) * image.width + x) * 4];
}

// Every format holds a 160 × 60 picture with a black bar over (20, 10) to
// (139, 49) on white.
TEST(DecodeImage, EveryFormat) {
  for (const char* ext : {"png", "jpg", "webp", "gif", "tif", "bmp", "jp2", "heic", "avif", "jxl"}) {
    const std::optional<Image> image = decodeImage(picture(std::string("kutu.") + ext), 4096);
    ASSERT_TRUE(image) << ext;
    EXPECT_EQ(image->width, 160) << ext;
    EXPECT_EQ(image->height, 60) << ext;
    EXPECT_FALSE(image->alpha) << ext;
    EXPECT_LT(grey(*image, 80, 30), 40) << ext;
    EXPECT_GT(grey(*image, 5, 5), 215) << ext;
  }
}

TEST(DecodeImage, AppliesOrientationAndBoundsSize) {
  const std::optional<Image> turned = decodeImage(picture("kutu-dondurulmus.jpg"), 4096);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->width, 60);
  EXPECT_EQ(turned->height, 160);
  const std::optional<Image> small = decodeImage(picture("kutu.png"), 80);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 80);
  EXPECT_EQ(small->height, 30);
  // 5120 × 64 shrunk by exactly 1.25, not by the whole factor 2.
  const std::optional<Image> wide = decodeImage(picture("genis.png"), 4096);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 4096);
  EXPECT_EQ(wide->height, 51);
  EXPECT_LT(grey(*wide, 2048, 25), 40);
  EXPECT_GT(grey(*wide, 400, 25), 215);
  EXPECT_GT(grey(*wide, 3600, 25), 215);
}

// A grey PNG of side × side pixels, white with black rows [barTop, barBottom),
// written row by row so the test itself stays small in memory.
void writeHugePng(const std::string& path, std::uint32_t side, std::uint32_t barTop,
                  std::uint32_t barBottom) {
  std::ofstream out(path, std::ios::binary);
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    const std::array<std::uint8_t, 4> length = {std::uint8_t(data.size() >> 24),
                                                std::uint8_t(data.size() >> 16),
                                                std::uint8_t(data.size() >> 8),
                                                std::uint8_t(data.size())};
    out.write(reinterpret_cast<const char*>(length.data()), 4);
    out.write(type, 4);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), uInt(data.size()));
    const std::array<std::uint8_t, 4> c = {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16),
                                           std::uint8_t(crc >> 8), std::uint8_t(crc)};
    out.write(reinterpret_cast<const char*>(c.data()), 4);
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<std::uint8_t> header = {std::uint8_t(side >> 24), std::uint8_t(side >> 16),
                                      std::uint8_t(side >> 8),  std::uint8_t(side),
                                      std::uint8_t(side >> 24), std::uint8_t(side >> 16),
                                      std::uint8_t(side >> 8),  std::uint8_t(side),
                                      8, 0, 0, 0, 0};
  chunk("IHDR", header);
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE);
  std::vector<std::uint8_t> row(side + 1), buffer(1 << 20), compressed;
  for (std::uint32_t y = 0; y < side; ++y) {
    row[0] = 0;
    std::fill(row.begin() + 1, row.end(), (y >= barTop && y < barBottom) ? 0 : 255);
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = buffer.data();
      z.avail_out = uInt(buffer.size());
      deflate(&z, flush);
      compressed.insert(compressed.end(), buffer.data(), buffer.data() + buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
  }
  deflateEnd(&z);
  chunk("IDAT", compressed);
  chunk("IEND", {});
}

TEST(DecodeImage, HugePngIsReducedRowByRow) {
  std::string folder = (std::filesystem::temp_directory_path() / "glifora-image-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/huge.png";
  writeHugePng(path, 20000, 10000, 10500);
  const std::optional<Image> image = decodeImage(path, 4096);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(image);
  // Reduced row by row by a whole factor (4), then exactly to the limit.
  EXPECT_EQ(image->width, 4096);
  EXPECT_EQ(image->height, 4096);
  const int barRow = int(10250.0 * image->height / 20000);
  EXPECT_LT(grey(*image, image->width / 2, barRow), 40);
  EXPECT_GT(grey(*image, image->width / 2, image->height / 4), 215);
}

TEST(Straighten, TurnsAQuadrilateralUpright) {
  // A 40 × 20 picture, left half black; the quadrilateral is the whole
  // picture named mirrored, so black must come out on the right.
  Image image{40, 20, false, std::vector<std::uint8_t>(40 * 20 * 4, 255)};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      for (int c = 0; c < 3; ++c) image.rgba[(y * 40 + x) * 4 + c] = 0;
    }
  }
  const std::optional<Image> out = straighten(image, {40, 0}, {0, 0}, {40, 20}, {0, 20});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->width, 40);
  EXPECT_EQ(out->height, 20);
  EXPECT_GT(grey(*out, 5, 10), 200);
  EXPECT_LT(grey(*out, 35, 10), 50);
  EXPECT_FALSE(straighten(image, {0, 0}, {0, 0}, {0, 0}, {0, 0}));
}

// PNG bytes read back through the decoder, from a file as users' pictures are.
std::optional<Image> decodedPng(const std::vector<std::uint8_t>& bytes) {
  std::string folder = (std::filesystem::temp_directory_path() / "glifora-image-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return std::nullopt;
  const std::string path = folder + "/image.png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::optional<Image> image = decodeImage(path, 4096);
  std::filesystem::remove_all(folder);
  return image;
}

TEST(EncodeGreyPng, WritesWhatDecodesBackAndRefusesNothing) {
  EXPECT_FALSE(encodeGreyPng(0, 0, nullptr));
  const std::array<std::uint8_t, 6> pixels = {0, 50, 100, 150, 200, 255};
  const std::optional<std::vector<std::uint8_t>> bytes = encodeGreyPng(3, 2, pixels.data());
  ASSERT_TRUE(bytes);
  const std::optional<Image> image = decodedPng(*bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 3);
  ASSERT_EQ(image->height, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(grey(*image, i % 3, i / 3), pixels[i]) << i;
}

TEST(EncodeRgbaPng, KeepsTransparencyAndUndoesPremultipliedAlpha) {
  EXPECT_FALSE(encodeRgbaPng(0, 1, nullptr));
  // A see-through pixel, one half covered in (200, 100, 50) and an opaque one.
  const std::array<std::uint8_t, 12> pixels = {0, 0, 0, 0, 100, 50, 25, 128, 10, 20, 30, 255};
  const std::optional<std::vector<std::uint8_t>> bytes = encodeRgbaPng(3, 1, pixels.data());
  ASSERT_TRUE(bytes);
  const std::optional<Image> image = decodedPng(*bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 3);
  EXPECT_TRUE(image->alpha);
  EXPECT_EQ(image->rgba[3], 0);
  const std::vector<std::uint8_t> half(image->rgba.begin() + 4, image->rgba.begin() + 8);
  EXPECT_EQ(half, (std::vector<std::uint8_t>{199, 100, 50, 128}));
  const std::vector<std::uint8_t> opaque(image->rgba.begin() + 8, image->rgba.end());
  EXPECT_EQ(opaque, (std::vector<std::uint8_t>{10, 20, 30, 255}));
}

}  // namespace
}  // namespace glifora::platform
