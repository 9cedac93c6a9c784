#include "cli/text_width.hpp"

#include <gtest/gtest.h>

namespace glifora::cli {
namespace {

TEST(DisplayWidth, CountsColumnsNotBytes) {
  struct Case {
    const char* text;
    std::size_t width;
  };
  const Case cases[] = {
      {"", 0},
      {"Regular", 7},
      {"kısmi", 5},                     // dotless ı is two bytes
      {"İstanbul", 8},                  // dotted capital İ is two bytes
      {"e\xCC\x81", 1},                 // e + combining acute accent
      {"\xE6\xBC\xA2\xE5\xAD\x97", 4},  // two wide CJK ideographs
      {"\xEF\xBC\xA1", 2},              // full-width Latin A
      {"a\u200Bb", 2},                  // zero-width space between letters
      {"\xFF\xFE", 2},                  // invalid bytes count one each
      {"\xC4", 1},                      // a truncated sequence
  };
  for (const Case& c : cases) EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
}

TEST(Printable, KeepsOneValueOnOneLine) {
  EXPECT_EQ(printable("Font\nName\t\x1b[31m"), "Font?Name??[31m");
  EXPECT_EQ(printable("Kırmızı Sans"), "Kırmızı Sans");
}

}  // namespace
}  // namespace glifora::cli
