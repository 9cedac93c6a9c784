#include "tools/catalogs/tur_sinifi.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "library/kutuphane.hpp"

namespace glifora::katalog {
namespace {

platform::FontFace yuz(const std::string& dosya) {
  auto yuzler = platform::FontFace::openAll(std::string(GLIFORA_TESTDATA) + "/fonts/" + dosya, 1000);
  EXPECT_EQ(yuzler.size(), 1u) << dosya;
  return yuzler.at(0);
}

TEST(TurSinifi, GoogleCategoriesNameTheLibrarysClasses) {
  // The category wins over what the face would measure as (yazi.ttf is drawn
  // like a script), in either spelling of Google's words.
  const platform::FontFace yazi = yuz("yazi.ttf");
  const std::pair<const char*, const char*> durumlar[] = {
      {"sans-serif", "sans"}, {"SANS_SERIF", "sans"},  {"serif", "serif"},      {"SERIF", "serif"},
      {"monospace", "mono"},  {"MONOSPACE", "mono"},   {"handwriting", "yazi"}, {"HANDWRITING", "yazi"},
  };
  for (const auto& [kat, tur] : durumlar) EXPECT_EQ(turSinifi(kat, yazi, "Deneme"), tur) << kat;
}

TEST(TurSinifi, DisplayAndUnknownCategoriesAreMeasuredLikeLibraryFaces) {
  const std::set<std::string> siniflar{"sans", "serif", "mono", "yazi", "simge"};
  for (const char* dosya : {"tam.ttf", "yazi.ttf", "yazi-italik.ttf", "simge-panose.ttf", "mono-italik.ttf"}) {
    const platform::FontFace f = yuz(dosya);
    std::string kutuphane = Kutuphane::tur(f, "Deneme");
    // One face stands for the family, so an italic script face is settled.
    if (kutuphane == "yazi?") kutuphane = "yazi";
    for (const char* kat : {"display", "DISPLAY", "", "other"}) {
      std::string tur = turSinifi(kat, f, "Deneme");
      EXPECT_EQ(tur, kutuphane) << dosya << " " << kat;
      EXPECT_TRUE(siniflar.contains(tur)) << dosya << " " << tur;
    }
  }
  // The family name counts as it does in a scan.
  EXPECT_EQ(turSinifi("display", yuz("tam.ttf"), "Deneme Mono"), "mono");
}

TEST(TurSinifi, CategoryWordsAreNormalised) {
  EXPECT_EQ(kategori("SANS_SERIF"), "sans-serif");
  EXPECT_EQ(kategori("Display"), "display");
  EXPECT_EQ(kategori(""), "");
}

}  // namespace
}  // namespace glifora::katalog
