/*
 * Runs yaziDegil and harfIzi over real font files: the first returns an empty string for ordinary
 * text faces and a reason otherwise, the second gives a value that is compared between files.
 * Fixture paths start at GLIFORA_TESTDATA, and yuzler opens each file before a check sees its
 * faces. The DejaVu test depends on fonts installed on the machine instead.
 */
#include "tools/catalogs/yazi_denetimi.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace glifora::katalog {
namespace {

// EXPECT_FALSE records a failure without stopping the test, so an empty list is still returned and
// the caller's own check runs on it.
std::vector<platform::FontFace> yuzler(const std::string& yol) {
  auto out = platform::FontFace::openAll(yol, 1000);
  EXPECT_FALSE(out.empty()) << yol;
  return out;
}

std::string fixture(const std::string& ad) { return std::string(GLIFORA_TESTDATA) + "/catalogs/fonts/" + ad; }

TEST(YaziDenetimi, LettersThatAreNoTextAreToldApart) {
  struct Durum {
    const char* dosya;
    const char* neden;  // the start of the reason; "" for text
  };
  const Durum durumlar[] = {
      {"GliforaHarf-Regular.ttf", ""},
      {"GliforaHarf-Bold.ttf", ""},
      {"GliforaBarkod-Regular.ttf", "letters made of bars"},
      {"GliforaCizgili-Regular.ttf", "letters on ruled lines"},
      {"GliforaKarala-Regular.ttf", "letters a-z drawn with 1 shapes"},
      {"GliforaSimge-Regular.ttf", "letters without outlines"},
  };
  for (const Durum& d : durumlar) {
    std::string neden = yaziDegil(yuzler(fixture(d.dosya)));
    // Text faces need an exact comparison: every string starts with "", so starts_with would
    // accept any reason here.
    if (*d.neden == 0) {
      EXPECT_EQ(neden, "") << d.dosya;
    } else {
      EXPECT_TRUE(neden.starts_with(d.neden)) << d.dosya << ": " << neden;
    }
  }
  EXPECT_EQ(yaziDegil({}), "no letters in its character map");
  // The project's small fixtures map a few letters only: those are judged.
  EXPECT_EQ(yaziDegil(yuzler(std::string(GLIFORA_TESTDATA) + "/fonts/tam.ttf")), "");
}

TEST(YaziDenetimi, RealTextFacesAreText) {
  int bakilan = 0;
  for (const char* yol : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"}) {
    if (!std::filesystem::exists(yol)) continue;
    ++bakilan;
    EXPECT_EQ(yaziDegil(yuzler(yol)), "") << yol;
  }
  // One installed face is enough to count as a run; the skip needs all three to be absent.
  if (bakilan == 0) GTEST_SKIP() << "no DejaVu fonts installed";
}

TEST(YaziDenetimi, FingerprintFollowsTheLettersNotTheName) {
  const std::string harf = harfIzi(yuzler(fixture("GliforaHarf-Regular.ttf")));
  // The same file under another family name (the fixture tree's copy).
  EXPECT_EQ(harfIzi(yuzler(std::string(GLIFORA_TESTDATA) + "/catalogs/google-fonts/ofl/gliforaduz/GliforaDuz-Regular.ttf")),
            harf);
  // Without these two, a fingerprint that was the same for every font would pass.
  EXPECT_NE(harfIzi(yuzler(fixture("GliforaKarala-Regular.ttf"))), harf);
  EXPECT_NE(harfIzi(yuzler(fixture("GliforaBarkod-Regular.ttf"))), harf);
}

}  // namespace
}  // namespace glifora::katalog
