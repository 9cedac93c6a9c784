#include "platform/preview_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/font_file.hpp"
#include "platform/test_fonts.hpp"
#include "platform/test_png.hpp"

namespace glifora::platform {
namespace {

struct Decoded : TestPng {
  long ink() const {
    long sum = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) sum += rgba[i];
    return sum;
  }
};

Decoded decode(const std::vector<std::uint8_t>& bytes) { return {decodeTestPng(bytes)}; }

Decoded draw(PreviewLine line) {
  const PreviewPicture picture = drawPreviewLine(line);
  EXPECT_TRUE(picture) << line.path << ' ' << line.text;
  return picture ? decode(picture.png) : Decoded{};
}

std::string fixture(const std::string& name) {
  return (std::filesystem::path(GLIFORA_TESTDATA) / name).string();
}

// A face of the font corpus that scripts/test-fonts installs; "" when absent.
std::string corpusFont(const std::string& relative) {
  std::filesystem::path folder;
  if (const char* set = std::getenv("GLIFORA_FONT_CORPUS")) {
    folder = set;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
    folder = std::filesystem::path(cache) / "glifora/font-corpus";
  } else if (const char* home = std::getenv("HOME")) {
    folder = std::filesystem::path(home) / ".cache/glifora/font-corpus";
  }
  std::error_code error;
  const auto path = folder / relative;
  return std::filesystem::is_regular_file(path, error) ? path.string() : "";
}

// Rows [first, last] of the picture that hold ink; {-1, -1} for none.
std::pair<int, int> inkedRows(const Decoded& d) {
  int first = -1, last = -1;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      if (d.rgba[(std::size_t(y) * d.width + x) * 4 + 3] > 0) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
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
  EXPECT_EQ(ltr.png, rtl.png);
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

// Layout features turned on and off change the drawing the way the font's
// lookups say; coordinates move a variable face, clamped to its axis.
TEST(PreviewLineFonts, FeaturesAndCoordinatesAsAsked) {
  const std::string bilgi = fixture("fonts/bilgi.ttf");
  auto picture = [](PreviewLine line) {
    const PreviewPicture p = drawPreviewLine(line);
    EXPECT_TRUE(p) << line.text;
    return p.png;
  };
  auto line = [&](std::string text, std::vector<PreviewFeature> features) {
    return PreviewLine{.path = bilgi, .text = std::move(text), .size = 40, .features = std::move(features)};
  };
  // "ss01" draws "a" as "o"; "liga" joins "ll" into "I"; "kern" pulls "AO" together.
  EXPECT_EQ(picture(line("a", {{"ss01", true}})), picture(line("o", {})));
  EXPECT_NE(picture(line("a", {})), picture(line("o", {})));
  EXPECT_EQ(picture(line("ll", {})), picture(line("I", {})));
  EXPECT_EQ(picture(line("ll", {{"liga", false}})), picture(line("ll", {{"liga", false}, {"ss01", true}})));
  EXPECT_NE(picture(line("ll", {{"liga", false}})), picture(line("I", {})));
  EXPECT_GT(decode(picture(line("AO", {{"kern", false}}))).width, decode(picture(line("AO", {}))).width + 4);
  // A tag the font does not have changes nothing.
  EXPECT_EQ(picture(line("all", {{"smcp", true}})), picture(line("all", {})));

  const std::string degisken = fixture("fonts/degisken.ttf");
  auto instance = [&](long index, std::vector<PreviewVariation> variations) {
    return picture({.path = degisken, .faceIndex = index, .text = "Illi", .size = 40,
                    .variations = std::move(variations)});
  };
  const long regular = 2 << 16, bold = 3 << 16;
  EXPECT_EQ(instance(regular, {{"wght", 700}}), instance(bold, {}));
  EXPECT_EQ(instance(regular, {{"wght", 5000}}), instance(bold, {}));
  EXPECT_EQ(instance(0, {{"wght", 700}}), instance(bold, {}));
  EXPECT_EQ(instance(bold, {{"wdth", 50}}), instance(bold, {}));
  EXPECT_NE(instance(regular, {{"wght", 300}}), instance(regular, {}));
  // A face without axes draws as it is.
  EXPECT_EQ(picture(PreviewLine{.path = bilgi, .text = "all", .size = 40, .variations = {{"wght", 900}}}),
            picture(line("all", {})));
}

TEST(PreviewLineFonts, FeatureAndCoordinateLists) {
  using Features = std::vector<PreviewFeature>;
  EXPECT_EQ(readPreviewFeatures("liga,-kern,ss01"),
            (Features{{"liga", true}, {"kern", false}, {"ss01", true}}));
  EXPECT_EQ(readPreviewFeatures(""), Features{});
  EXPECT_EQ(readPreviewFeatures("cv 1"), (Features{{"cv 1", true}}));
  std::string most, tooMany;
  for (std::size_t i = 0; i < kMaxPreviewFeatures; ++i) most += (i ? "," : "") + std::string("liga");
  tooMany = most + ",kern";
  EXPECT_TRUE(readPreviewFeatures(most));
  for (std::string_view bad : {"lig", "ligat", "liga,", ",liga", "liga,,kern", "--liga", "-", "lig\x01",
                               "li\xc3\xa7"}) {
    EXPECT_FALSE(readPreviewFeatures(bad)) << bad;
  }
  EXPECT_FALSE(readPreviewFeatures(tooMany));

  using Variations = std::vector<PreviewVariation>;
  EXPECT_EQ(readPreviewVariations("wght:700,wdth:80.5"), (Variations{{"wght", 700}, {"wdth", 80.5}}));
  EXPECT_EQ(readPreviewVariations("wght:-1e2"), (Variations{{"wght", -100}}));
  EXPECT_EQ(readPreviewVariations(""), Variations{});
  for (std::string_view bad : {"wght", "wght:", "wght:x", "wght:7x", "wgh:7", "wght:nan", "wght:inf",
                               "wght:1e999", "wght:7,", "wght::7"}) {
    EXPECT_FALSE(readPreviewVariations(bad)) << bad;
  }
  std::string many;
  for (std::size_t i = 0; i <= kMaxPreviewVariations; ++i) many += (i ? "," : "") + std::string("wght:1");
  EXPECT_FALSE(readPreviewVariations(many));
}

TEST_F(PreviewLineTest, NothingForWhatIsNoFont) {
  const auto folder = ::testing::TempDir();
  const std::string notAFont = folder + "/preview-not-a-font.ttf";
  std::ofstream(notAFont) << "not a font";
  for (const PreviewLine& line : {PreviewLine{.path = notAFont, .text = "x"},
                                  PreviewLine{.path = folder + "/preview-missing.ttf", .text = "x"},
                                  PreviewLine{.path = sans_, .faceIndex = 7, .text = "x"}}) {
    EXPECT_EQ(drawPreviewLine(line).failure, PreviewFailure::unreadable) << line.path << ' ' << line.faceIndex;
  }
  // Text without anything to draw still gives a line.
  const Decoded empty = draw({.path = sans_, .text = "\n\t", .size = 20});
  EXPECT_EQ(empty.width, 1);
  EXPECT_EQ(empty.height, 26);
  const Decoded spaces = draw({.path = sans_, .text = "   ", .size = 20});
  EXPECT_EQ(spaces.height, 26);
  EXPECT_EQ(spaces.ink(), 0);
}

// Fonts that state one thing and draw another: each gets a clear answer,
// at a bounded cost, and a picture is never blank where there was text.
TEST(PreviewLineFonts, HostileFontsGetAClearAnswer) {
  struct Case {
    std::string font, text;
    std::optional<PreviewFailure> failure;
  };
  const Case cases[] = {
      // Kerning of -30000 units per pair: the line adds up far below zero
      // width; what lies on the picture (the first letter) is drawn.
      {"preview/negatif-kern.ttf", "AA", std::nullopt},
      {"preview/negatif-kern.ttf", std::string(400, 'A'), std::nullopt},
      // Glyphs of hundreds of ems: refused, so nothing is inked.
      {"preview/dev-anahat.ttf", "ĞİÂ Ği", PreviewFailure::nothingInked},
      // The face maps "ş" to an empty glyph: a blank picture is no preview.
      {"fonts/bos-s.ttf", "ş", PreviewFailure::nothingInked},
      {"fonts/bos-s.ttf", "şş ş", PreviewFailure::nothingInked},
  };
  for (const Case& c : cases) {
    for (double size : {12.0, 40.0, 500.0}) {
      const PreviewPicture picture = drawPreviewLine(
          {.path = fixture(c.font), .text = c.text, .size = size, .scale = 4});
      EXPECT_EQ(picture.failure, c.failure) << c.font << ' ' << c.text.substr(0, 8) << ' ' << size;
      if (c.failure) continue;
      const Decoded d = decode(picture.png);
      EXPECT_GE(d.width, 1);
      EXPECT_GT(d.ink(), 0) << c.font << ' ' << size;
    }
  }
}

// Ink beyond the font's stated ascender and descender (accents, cedillas)
// is not cut: the picture grows by the same margin above and below, so the
// line box, and with it the baseline, stays in its middle.
TEST(PreviewLineFonts, AccentsAndDescendersAreNotCut) {
  const std::string overflowing = fixture("preview/tasan.ttf");
  const PreviewPicture tall = drawPreviewLine({.path = overflowing, .text = "ÇİĞŞ", .size = 40});
  ASSERT_TRUE(tall);
  const Decoded d = decode(tall.png);
  // The line box is 52 pixels with the baseline at 42; "İ" reaches 56 pixels
  // above the baseline, the cedillas 12 below.
  EXPECT_EQ(d.height, tall.height);
  EXPECT_EQ(tall.height, 52 + 2 * tall.margin);
  EXPECT_GE(tall.margin, 15);
  const auto [top, bottom] = inkedRows(d);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, d.height - 1);
  EXPECT_NEAR(42 + tall.margin - top, 56, 1.5);

  // "ı" alone fits: no margin. Both stand on the same baseline once the
  // middles of their pictures are aligned.
  const PreviewPicture plain = drawPreviewLine({.path = overflowing, .text = "ı", .size = 40});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.margin, 0);
  const PreviewPicture dotted = drawPreviewLine({.path = overflowing, .text = "İ", .size = 40});
  ASSERT_TRUE(dotted);
  EXPECT_GT(dotted.margin, 0);
  EXPECT_EQ(inkedRows(decode(plain.png)).second, inkedRows(decode(dotted.png)).second - dotted.margin);
}

// Faces that draw beyond their stated extents (tall accents, swashes, deep
// descenders): no letter touches the picture's top or bottom edge.
TEST(PreviewLineFonts, RealFacesKeepTheirAccentsAndTails) {
  const std::pair<std::string, std::string> faces[] = {
      {"Nimbus Sans", ""},
      {"Nimbus Roman", ""},
      {"", "google/great-vibes/GreatVibes_400Regular.ttf"},
      {"", "google/pacifico/Pacifico_400Regular.ttf"},
      {"", "google/indie-flower/IndieFlower_400Regular.ttf"},
      {"", "google/overpass/Overpass_400Regular.ttf"},
      {"", "google/dancing-script/DancingScript_400Regular.ttf"},
  };
  int drawn = 0;
  for (const auto& [family, file] : faces) {
    const std::string path = family.empty() ? corpusFont(file) : systemFontFile(family).string();
    if (path.empty()) continue;
    for (const char* text : {"ĞİÂ Ği", "Ğgjpqyş", "ÇÖÜŞ"}) {
      const Decoded d = draw({.path = path, .text = text, .size = 40});
      const auto [top, bottom] = inkedRows(d);
      ASSERT_GE(top, 0) << path << ' ' << text;
      EXPECT_GT(top, 0) << path << ' ' << text;
      EXPECT_LT(bottom, d.height - 1) << path << ' ' << text;
      ++drawn;
    }
  }
  if (drawn == 0) GTEST_SKIP() << "neither fonts-urw-base35 nor the font corpus is installed";
}

}  // namespace
}  // namespace glifora::platform
