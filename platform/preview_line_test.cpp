#include "platform/preview_line.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/font_file.hpp"
#include "platform/test_fonts.hpp"

namespace glifora::platform {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha
  long ink() const {
    long sum = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) sum += rgba[i];
    return sum;
  }
};

Decoded decode(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

Decoded draw(PreviewLine line) {
  auto png = drawPreviewLine(line);
  EXPECT_TRUE(png) << line.path;
  return png ? decode(*png) : Decoded{};
}

class PreviewLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sans_ = systemFontFile("DejaVu Sans").string();
    if (sans_.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  std::string sans_;
};

TEST_F(PreviewLineTest, IsAsHighAsTheLineAndAsWideAsItsTextInTheColourAsked) {
  const Decoded one = draw({.path = sans_, .text = "Hamburgefonts", .size = 40, .colour = 0x1D2330});
  EXPECT_EQ(one.height, 52);
  EXPECT_GT(one.width, 250);
  EXPECT_LT(one.width, 400);
  // Every inked pixel is the text's colour; the ground is transparent.
  bool anyOpaque = false;
  for (std::size_t i = 0; i < one.rgba.size(); i += 4) {
    if (one.rgba[i + 3] < 250) continue;
    anyOpaque = true;
    EXPECT_NEAR(one.rgba[i], 0x1D, 2);
    EXPECT_NEAR(one.rgba[i + 1], 0x23, 2);
    EXPECT_NEAR(one.rgba[i + 2], 0x30, 2);
  }
  EXPECT_TRUE(anyOpaque);
  EXPECT_EQ(one.rgba[3], 0);

  // Twice the device pixels: twice as high and wide, four times the ink.
  const Decoded two = draw({.path = sans_, .text = "Hamburgefonts", .size = 40, .scale = 2});
  EXPECT_EQ(two.height, 104);
  EXPECT_NEAR(two.width, one.width * 2, 3);
  EXPECT_NEAR(double(two.ink()) / one.ink(), 4.0, 0.2);

  // A text longer than the widest line is cut there.
  const Decoded cut = draw({.path = sans_, .text = std::string(300, 'W'), .size = 40, .maxWidth = 500});
  EXPECT_EQ(cut.width, 500);
}

TEST_F(PreviewLineTest, KernsAndFallsBackForCharactersTheFaceLacks) {
  // Shaped text is kerned: "AV" is narrower than its two advances side by side.
  const Decoded pair = draw({.path = sans_, .text = "AV", .size = 100});
  const Decoded a = draw({.path = sans_, .text = "A", .size = 100});
  const Decoded v = draw({.path = sans_, .text = "V", .size = 100});
  EXPECT_LT(pair.width, a.width + v.width - 3);

  // A Latin face lacks Cyrillic: those letters come from the fallback, at
  // its advances, not as empty boxes of the face.
  const std::string latinOnly = systemFontFile("Dustismo").string();
  if (latinOnly.empty()) GTEST_SKIP() << "Dustismo is not installed";
  std::string fallback;
  if (FILE* p = ::popen("fc-match -f '%{file}' 'sans-serif:charset=416' 2>/dev/null", "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) fallback.append(buffer, n);
    ::pclose(p);
  }
  ASSERT_FALSE(fallback.empty());
  const Decoded borrowed = draw({.path = latinOnly, .text = "ЖЖЖ", .size = 40});
  const Decoded own = draw({.path = fallback, .text = "ЖЖЖ", .size = 40});
  EXPECT_NEAR(borrowed.width, own.width, 2);
  EXPECT_NEAR(double(borrowed.ink()) / own.ink(), 1.0, 0.05);
}

TEST_F(PreviewLineTest, MixedDirectionsAreOrderedAsInABrowser) {
  // A left-to-right line ending in Arabic, and a right-to-left line starting
  // with it, both read "abc" on the left and the Arabic word on the right,
  // its letters joined from right to left.
  const auto ltr = drawPreviewLine({.path = sans_, .text = "abc مرحبا", .size = 40});
  const auto rtl = drawPreviewLine({.path = sans_, .text = "مرحبا abc", .size = 40});
  ASSERT_TRUE(ltr && rtl);
  EXPECT_EQ(*ltr, *rtl);
}

TEST_F(PreviewLineTest, DrawsTheNamedInstanceOfAVariableFont) {
  const std::string inter = systemFontFile("Inter").string();
  if (inter.empty()) GTEST_SKIP() << "Inter is not installed";
  long thin = -1, black = -1;
  for (const FaceName& f : facePostScriptNames(inter)) {
    if ((f.index >> 16) == 0) continue;  // not a named instance
    if (f.postScriptName.ends_with("-Thin")) thin = f.index;
    if (f.postScriptName.ends_with("-Black")) black = f.index;
  }
  ASSERT_GE(thin, 0);
  ASSERT_GE(black, 0);
  const Decoded light = draw({.path = inter, .faceIndex = thin, .text = "Hamburgefonts"});
  const Decoded heavy = draw({.path = inter, .faceIndex = black, .text = "Hamburgefonts"});
  EXPECT_GT(heavy.ink(), light.ink() * 3);
}

TEST_F(PreviewLineTest, NothingForWhatIsNoFont) {
  const auto folder = ::testing::TempDir();
  const std::string notAFont = folder + "/preview-not-a-font.ttf";
  std::ofstream(notAFont) << "not a font";
  for (const PreviewLine& line : {PreviewLine{.path = notAFont, .text = "x"},
                                  PreviewLine{.path = folder + "/preview-missing.ttf", .text = "x"},
                                  PreviewLine{.path = sans_, .faceIndex = 7, .text = "x"}}) {
    EXPECT_FALSE(drawPreviewLine(line)) << line.path << ' ' << line.faceIndex;
  }
  // Text without anything to draw still gives a line.
  const Decoded empty = draw({.path = sans_, .text = "\n\t", .size = 20});
  EXPECT_EQ(empty.width, 1);
  EXPECT_EQ(empty.height, 26);
}

}  // namespace
}  // namespace glifora::platform
