#include "features/stil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_fonts.hpp"

namespace glifora::Ozellik {
namespace {

using platform::FontFace;

std::vector<double> sayilar(const std::string& alan) {
  std::vector<double> v;
  std::istringstream s(alan);
  for (std::string t; s >> t;) v.push_back(std::stod(t));
  return v;
}

// The trainer wrote, for each fixture face, the inputs the C++ measurement
// gave it and the probabilities its own copy of the network computed. The
// C++ network must give the same numbers for the same inputs, and measuring
// the fixture again must give the same inputs.
TEST(Stil, InferenceIsTheTrainedNetwork) {
  const std::string testdata = GLIFORA_TESTDATA;
  std::ifstream f(testdata + "/features/stil_kontrol.tsv");
  ASSERT_TRUE(f) << "testdata/features/stil_kontrol.tsv is missing";
  int satirlar = 0;
  for (std::string satir; std::getline(f, satir);) {
    if (satir.empty() || satir[0] == '#') continue;
    std::vector<std::string> alan;
    std::istringstream s(satir);
    for (std::string a; std::getline(s, a, '\t');) alan.push_back(a);
    ASSERT_EQ(alan.size(), 4u) << satir;
    const std::vector<double> girdiler = sayilar(alan[2]), olasilik = sayilar(alan[3]);
    ASSERT_EQ(girdiler.size(), GIRDI_SAYISI) << alan[0];
    ASSERT_EQ(olasilik.size(), SINIF_SAYISI) << alan[0];

    auto yuzler = FontFace::openAll(testdata + "/fonts/" + alan[0], 1000);
    const std::size_t no = std::stoul(alan[1]);
    ASSERT_LT(no, yuzler.size()) << alan[0];
    const Girdi olculen = girdi(yuzler[no]);
    Girdi kayitli;
    for (std::size_t i = 0; i < GIRDI_SAYISI; ++i) {
      kayitli[i] = girdiler[i];
      EXPECT_DOUBLE_EQ(olculen[i], girdiler[i]) << alan[0] << " input " << i;
    }
    const Stil s2 = stil(kayitli);
    std::size_t en = 0;
    for (std::size_t k = 0; k < SINIF_SAYISI; ++k) {
      EXPECT_NEAR(s2.olasilik[k], olasilik[k], 1e-12) << alan[0] << " class " << SINIFLAR[k];
      if (olasilik[k] > olasilik[en]) en = k;
    }
    EXPECT_EQ(s2.etiket, SINIFLAR[en]) << alan[0];
    ++satirlar;
  }
  EXPECT_GT(satirlar, 5);
}

// Whatever numbers a damaged or hostile face yields, the network answers with
// a class and probabilities that sum to 1.
TEST(Stil, AnyInputGivesAClass) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double deger : {-1.0, 0.0, 1e300, -1e300, inf, -inf, nan}) {
    Girdi g;
    g.fill(deger);
    const Stil s = stil(g);
    double toplam = 0;
    for (double p : s.olasilik) {
      EXPECT_TRUE(p >= 0 && p <= 1) << deger;
      toplam += p;
    }
    EXPECT_NEAR(toplam, 1, 1e-9) << deger;
    EXPECT_LT(sinifSirasi(s.etiket), SINIF_SAYISI) << deger;
  }
}

// The extra measurements see what they are meant to see on real faces:
// serifs at the feet of stems, fixed pitch, contours of a double-storey "g".
TEST(Stil, ExtraMeasurementsOnRealFaces) {
  const auto sans = platform::systemFontFile("DejaVu Sans");
  const auto serif = platform::systemFontFile("DejaVu Serif");
  const auto mono = platform::systemFontFile("DejaVu Sans Mono");
  if (sans.empty() || serif.empty() || mono.empty()) GTEST_SKIP() << "fonts-dejavu-core missing";
  auto ac = [](const std::filesystem::path& p) {
    auto y = FontFace::openAll(p.string(), 1000);
    EXPECT_EQ(y.size(), 1u) << p;
    const FontFace& font = y.at(0);
    return ekHesapla(font, harfler(font));
  };
  const EkVektor s = ac(sans), r = ac(serif), m = ac(mono);
  for (std::size_t i : {0, 1, 2}) {  // foot of "n", "h", "T"
    EXPECT_NEAR(s[i], 1, 0.15) << i;
    EXPECT_GT(r[i], 1.5) << i;
  }
  EXPECT_GT(s[4], 0.9) << "a sans \"I\" is stem all the way up near its edge";
  EXPECT_LT(r[4], 0.2) << "a serif \"I\" is only serif there";
  EXPECT_NEAR(m[18], 1, 1e-9) << "fixed pitch: \"i\" as wide as \"m\"";
  EXPECT_LT(s[18], 0.5);
  EXPECT_EQ(r[12], 2) << "\"n\" crosses two stems at mid-height";
  EXPECT_EQ(s[27], 0);
}

}  // namespace
}  // namespace glifora::Ozellik
