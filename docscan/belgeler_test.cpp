// Documents written by real producers (Ghostscript, cairo, LibreOffice,
// groff) and files laid out as the Adobe applications write them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "docscan/dosya_tarayici.hpp"
#include "platform/mapped_file.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

fs::path klasor() { return fs::path(GLIFORA_TESTDATA) / "docscan"; }

std::set<std::string> adlar(const fs::path& belge) {
  const auto dosya = platform::MappedFile::open(belge.string(), false);
  if (!dosya) return {};
  return DosyaTarayici::adlar(dosya->bytes());
}

TEST(Belgeler, HerBelgeninAdlari) {
  std::ifstream liste(klasor() / "beklenen.txt");
  std::string satir;
  int sayi = 0;
  while (std::getline(liste, satir)) {
    if (satir.empty() || satir[0] == '#') continue;
    const std::size_t iki = satir.find(':');
    std::istringstream kalan(satir.substr(iki + 1));
    std::set<std::string> beklenen;
    for (std::string ad; std::getline(kalan, ad, ';');) {
      ad.erase(0, ad.find_first_not_of(' '));
      ad.erase(ad.find_last_not_of(' ') + 1);
      if (!ad.empty()) beklenen.insert(ad);
    }
    EXPECT_EQ(adlar(klasor() / satir.substr(0, iki)), beklenen) << satir.substr(0, iki);
    ++sayi;
  }
  EXPECT_EQ(sayi, 22);
}

// Every font that poppler's pdffonts lists must be found, its subset prefix
// removed.
TEST(Belgeler, PdffontsunBulduguHerFont) {
  if (std::system("command -v pdffonts >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdffonts is not installed";
  int belge = 0;
  for (const auto& girdi : fs::directory_iterator(klasor())) {
    const std::string uzanti = girdi.path().extension().string();
    if (uzanti != ".pdf" && uzanti != ".ai") continue;
    // Needs a user password: pdffonts cannot read it either.
    if (girdi.path().stem().string().ends_with("-password")) continue;
    ++belge;
    const std::string komut = "pdffonts '" + girdi.path().string() + "' 2>/dev/null";
    FILE* p = ::popen(komut.c_str(), "r");
    ASSERT_NE(p, nullptr);
    const std::set<std::string> bulunan = adlar(girdi.path());
    char tampon[1024];
    int satir = 0, font = 0;
    std::size_t genislik = 0;  // of the name column, which a name may fill with spaces
    while (std::fgets(tampon, sizeof tampon, p)) {
      std::string ad(tampon);
      if (++satir == 2) genislik = ad.find(' ');  // the rule under the heading
      if (satir <= 2) continue;
      ad = ad.substr(0, genislik);
      ad.erase(ad.find_last_not_of(' ') + 1);
      if (ad.size() > 7 && ad[6] == '+') ad = ad.substr(7);
      EXPECT_TRUE(bulunan.count(ad)) << girdi.path().filename() << ": " << ad;
      ++font;
    }
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_GT(font, 0) << girdi.path().filename();
  }
  EXPECT_GE(belge, 5);
}

}  // namespace
}  // namespace glifora
