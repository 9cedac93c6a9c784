// A face's preview line through the command line: the PNG the window's list
// would show, written to a file or to standard output, and clear failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/vision/image.hpp"
#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

namespace fs = std::filesystem;

// Checks the preview command from outside, by running the program in a throwaway home and looking
// at its exit status, both output streams and the picture it makes. One test decodes a written PNG
// and counts its coloured pixels, then checks that runs without --out send PNG bytes to standard
// output. The other walks a table of bad requests, each of which must give its status and message
// and leave standard output empty.
const std::string kFonts = std::string(GLIFORA_TESTDATA) + "/fonts/";
const std::string kHostile = std::string(GLIFORA_TESTDATA) + "/preview/";

TEST(CliPreview, DrawsTheNamedFaceAtTheSizeAndColourAsked) {
  CliHome home;
  const fs::path out = home.root() / "bold.png";
  const CliResult r = home.run({"preview", kFonts + "koleksiyon.ttc", "--ps", "GliforaKoleksiyon-Bold",
                                "--text", "HAIO alox", "--size", "30", "--scale", "2", "--colour",
                                "ff0000", "--out", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto image = platform::decodeImage(out.string(), 4096);
  // Stops here on failure, since the lines below dereference the result.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->height, 78);  // 1.3 em of 60 device pixels
  EXPECT_GT(image->width, 100);
  ASSERT_TRUE(image->alpha);
  int red = 0;
  // Four bytes a pixel, alpha at i + 3. Only fully opaque pixels count, so half-covered edges are
  // left out; each one with red 255 and green 0 adds 1.
  for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
    if (image->rgba[i + 3] == 255) red += image->rgba[i] == 255 && image->rgba[i + 1] == 0;
  }
  EXPECT_GT(red, 100);

  // Kerning that adds up below zero width draws what lies on the picture.
  const CliResult kerned = home.run({"preview", kHostile + "negatif-kern.ttf", "--text", "AA"});
  ASSERT_EQ(kerned.status, 0) << kerned.err;
  // The hex escape ends at P, which is no hex digit, so this compares the byte 0x89 and then
  // "PNG", the start of the PNG signature.
  EXPECT_TRUE(kerned.out.starts_with("\x89PNG"));

  // Without --out the picture goes to standard output.
  const CliResult piped = home.run({"preview", kFonts + "tam.ttf", "--text", "HAIO"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(piped.out.starts_with("\x89PNG"));
}

TEST(CliPreview, FailuresSayWhy) {
  CliHome home;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    // Looked for anywhere in standard error, so a fragment of the full message is enough.
    std::string message;
  };
  const Case cases[] = {
      {{"preview", kFonts + "yok.ttf"}, 1, "no such file"},
      {{"preview", kFonts + "font-degil.ttf"}, 1, "not a font file FreeType can read"},
      {{"preview", kFonts + "tam.ttf", "--size", "3"}, 1, "--size needs a number from 4 to 500"},
      {{"preview", kFonts + "tam.ttf", "--scale", "x"}, 1, "--scale needs a number from 0.5 to 4"},
      {{"preview", kFonts + "tam.ttf", "--colour", "red"}, 1, "six hexadecimal digits"},
      {{"preview", kFonts + "tam.ttf", "--ps", "Yok-Regular"}, 1, "no face named Yok-Regular"},
      {{"preview", kFonts + "bos-s.ttf", "--text", "ş"}, 1, "leaves no ink for this text"},
      {{"preview", kHostile + "dev-anahat.ttf", "--text", "ĞİÂ Ği"}, 1, "leaves no ink for this text"},
      {{"preview"}, 2, "usage"},
  };
  for (const Case& c : cases) {
    const CliResult r = home.run(c.arguments);
    // Expectations that don't stop the test let the remaining cases run after a failure; the last
    // argument tells which case it was.
    EXPECT_EQ(r.status, c.status) << c.arguments.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // No case passes --out, so a picture drawn by mistake would show up here.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace glifora::e2e
