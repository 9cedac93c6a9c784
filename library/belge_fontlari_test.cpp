#include <gtest/gtest.h>

#include "library/adobe_fonts.hpp"
#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

TEST(BelgeFontlari, KutuphaneSistemAdobeVeEksik) {
  test::GeciciOturum oturum;
  const fs::path klasor = oturum.klasor("Kutuphane");
  for (const char* ad : {"tam.ttf", "yazi.ttf"}) fs::copy_file(test::testVerisi("fonts") / ad, klasor / ad);
  Kutuphane k(oturum.yerler());
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor.string()}; });
  k.tara();
  // A face that vanished stays as a tombstone and is never chosen.
  fs::remove(klasor / "yazi.ttf");
  k.tara();
  const std::int64_t tam = k.adIle("gliforatam-regular").at(0);

  test::dosyaYaz(AdobeFonts::dosya(),
                 "<font><fullName>Minion Pro Regular</fullName><installState>CC</installState></font>");
  const fs::path belge = oturum.kok() / "belge.pdf";
  test::dosyaYaz(belge,
                 "/BaseFont /ABCDEF+GliforaTam-Regular /BaseFont /GLIFORATAM-REGULAR\n"
                 "/BaseFont /Glifora_Tam\n"              // loose key of the full name
                 "/BaseFont /dejavusans-BOLD\n"          // a system font, any case
                 "/BaseFont /MinionPro-Regular\n"        // Adobe Fonts, by loose key
                 "/BaseFont /GliforaYazi-Regular\n"      // tombstone only
                 "/BaseFont /B /BaseFont /a /BaseFont /A");

  const auto sonuc = k.dosyadakiFontlar(belge.string());
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->bulunan, (std::map<std::string, std::int64_t>{
                                {"GliforaTam-Regular", tam}, {"GLIFORATAM-REGULAR", tam}, {"Glifora_Tam", tam}}));
  if (test::sistemFontu("DejaVu Sans").empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_EQ(sonuc->sistemde, (std::vector<std::string>{"MinionPro-Regular", "dejavusans-BOLD"}));
  EXPECT_EQ(sonuc->eksik, (std::vector<std::string>{"A", "B", "GliforaYazi-Regular", "a"}));
}

// Named instances of variable fonts on the system count by the names the
// documents use, not by the ones fontconfig gives them ("Glifora-Degisken",
// "Inter_300wght"), and the instance at the default coordinates, which
// fontconfig leaves out, counts too.
TEST(BelgeFontlari, SistemdekiDegiskenFontOrnekleri) {
  test::GeciciOturum oturum;
  fs::create_directories(oturum.yazilar());
  fs::copy_file(test::testVerisi("fonts/degisken.ttf"), oturum.yazilar() / "degisken.ttf");
  platform::reloadFontConfiguration();
  Kutuphane k(oturum.yerler());
  const fs::path belge = oturum.kok() / "belge.pdf";
  test::dosyaYaz(belge, "/BaseFont /GliforaDegisken-Light /BaseFont /GliforaDegisken-Bold\n"
                        "/BaseFont /GliforaDegisken-Black");
  auto sonuc = k.dosyadakiFontlar(belge.string());
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->sistemde,
            (std::vector<std::string>{"GliforaDegisken-Bold", "GliforaDegisken-Light"}));
  EXPECT_EQ(sonuc->eksik, std::vector<std::string>{"GliforaDegisken-Black"});

  // A variable font of a Debian package (fonts-inter-variable).
  if (test::sistemFontu("Inter").filename() != "Inter-roman.var.ttf") {
    GTEST_SKIP() << "fonts-inter-variable is not installed";
  }
  test::dosyaYaz(belge, "/BaseFont /ABCDEF+Inter-SemiBold /BaseFont /Inter-Regular");
  sonuc = k.dosyadakiFontlar(belge.string());
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->sistemde, (std::vector<std::string>{"Inter-Regular", "Inter-SemiBold"}));
  EXPECT_TRUE(sonuc->eksik.empty());
}

TEST(BelgeFontlari, OkunamayanVeBosBelgeler) {
  test::GeciciEv ev;
  Kutuphane k(ev.yerler());
  EXPECT_FALSE(k.dosyadakiFontlar((ev.kok() / "yok.pdf").string()));
  EXPECT_FALSE(k.dosyadakiFontlar(ev.klasor("klasor.pdf").string()));
  test::dosyaYaz(ev.kok() / "bos.pdf", "");
  EXPECT_EQ(k.dosyadakiFontlar((ev.kok() / "bos.pdf").string()), Kutuphane::BelgeFontlari{});
}

}  // namespace
}  // namespace glifora
