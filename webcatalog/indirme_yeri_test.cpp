/*
 * Checks the naming rules for downloads on made-up paths: which family names are accepted, which
 * library folder is chosen, and which faces count as downloaded.
 */
#include "webcatalog/indirme_yeri.hpp"

#include <gtest/gtest.h>

namespace glifora {
namespace {

TEST(IndirmeYeri, FamilyNamesThatCannotLeaveGoogleFontsAreRefused) {
  // "..a" passes because only the exact names "." and ".." are refused.
  for (const std::string aile : {"Roboto", "Open Sans", "Noto Sans JP", "..a", "Ç"}) {
    EXPECT_TRUE(indirilebilirAile(aile)) << aile;
  }
  // The length 3 carries the NUL into the string; otherwise it would be plain "a", a valid name.
  for (const std::string& aile : {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("/"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(indirilebilirAile(aile)) << aile;
  }
}

TEST(IndirmeYeri, TheFirstReachableFolderTakesTheFamily) {
  EXPECT_EQ(indirmeKlasoru({"/a", "/b", "/c"}, {"/a"}, "Open Sans"), "/b/Google Fonts/Open Sans");
  EXPECT_EQ(indirmeKlasoru({"/a", "/b"}, {}, "X"), "/a/Google Fonts/X");
  EXPECT_EQ(indirmeKlasoru({"/a"}, {"/a"}, "X"), std::nullopt);
  EXPECT_EQ(indirmeKlasoru({}, {}, "X"), std::nullopt);
}

TEST(IndirmeYeri, TheFamilysLiveFacesInIndexOrder) {
  std::vector<Yuz> yuzler(5);
  const char* yollar[] = {"/l/Google Fonts/Foo/Foo-Regular.ttf", "/l/Google Fonts/Foo Bar/FooBar.ttf",
                          "/l/Google Fonts/Foo/Foo-Bold.ttf", "/l/Foo/Foo-Italic.ttf",
                          "/l/Google Fonts/Foo/Foo-Light.ttf"};
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    yuzler[i].id = static_cast<std::int64_t>(i);
    yuzler[i].yol = yollar[i];
  }
  yuzler[4].silindi = true;
  // Face 1 is in another family's folder, 3 is outside "Google Fonts" and 4 is marked deleted,
  // which leaves 0 and 2.
  EXPECT_EQ(indirilenYuzler(yuzler, "Foo"), (std::vector<std::int64_t>{0, 2}));
}

}  // namespace
}  // namespace glifora
