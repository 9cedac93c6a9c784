#include <gtest/gtest.h>

#include <optional>

#include "library/adobe_fonts.hpp"
#include "library/belge_sonucu.hpp"
#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/test_mounts.hpp"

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

// A library of Liberation Sans Regular and Bold, copied from fonts-liberation;
// Liberation Serif stays a system font only.
class LiberationKutuphanesi : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path duz = platform::systemFontFile("Liberation Sans");
    const fs::path kalin = platform::systemFontFile("Liberation Sans", "Bold");
    if (duz.empty() || kalin.empty() ||
        platform::systemFontFile("Liberation Serif", "Bold Italic").empty()) {
      GTEST_SKIP() << "fonts-liberation is not installed";
    }
    const fs::path klasor = oturum.klasor("Kutuphane");
    for (const fs::path& dosya : {duz, kalin}) fs::copy_file(dosya, klasor / dosya.filename());
    k.emplace(oturum.yerler());
    k->ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor.string()}; });
    k->tara();
    duzId = k->adIle("liberationsans").at(0);
    kalinId = k->adIle("liberationsans-bold").at(0);
  }

  test::GeciciOturum oturum;
  std::optional<Kutuphane> k;
  std::int64_t duzId = -1;
  std::int64_t kalinId = -1;
};

// Office programs name a style of a TrueType font they do not embed
// "Family,Style": the face of that family and style, from the library, else
// from the system.
TEST_F(LiberationKutuphanesi, AileVeStilAdlari) {

  // Written by the fixture generator as an office program lays it out.
  const auto belge = k->dosyadakiFontlar((test::testVerisi("docscan") / "office-truetype.pdf").string());
  ASSERT_TRUE(belge);
  EXPECT_EQ(belge->bulunan, (std::map<std::string, std::int64_t>{{"LiberationSans", duzId},
                                                                 {"LiberationSans,Bold", kalinId}}));
  EXPECT_EQ(belge->sistemde, std::vector<std::string>{"LiberationSerif,BoldItalic"});
  EXPECT_TRUE(belge->eksik.empty());

  // Family and style compare loosely; neither name index knows the regular
  // face as "LiberationSans Regular". A style nobody has is missing.
  const fs::path yol = oturum.kok() / "belge.pdf";
  test::dosyaYaz(yol, "/BaseFont /Liberation_Sans,Regular /BaseFont /LiberationSans,Black");
  const auto sonuc = k->dosyadakiFontlar(yol.string());
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->bulunan, (std::map<std::string, std::int64_t>{{"Liberation_Sans,Regular", duzId}}));
  EXPECT_TRUE(sonuc->sistemde.empty());
  EXPECT_EQ(sonuc->eksik, std::vector<std::string>{"LiberationSans,Black"});
}

// Escaped PDF names are matched as the names they stand for: by the full name,
// as "Family,Style", and as family and style said together.
TEST_F(LiberationKutuphanesi, KacisliAdlar) {

  const fs::path yol = oturum.kok() / "belge.pdf";
  test::dosyaYaz(yol,
                 "/BaseFont /Liberation#20Sans /BaseFont /RTTXDA#2BLiberation#20Sans#2CBold\n"
                 "/FontName /Liberation#20Sans#20Regular /BaseFont /Liberation#20Sans#20Black");
  const auto sonuc = k->dosyadakiFontlar(yol.string());
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->bulunan, (std::map<std::string, std::int64_t>{{"Liberation Sans", duzId},
                                                                 {"Liberation Sans,Bold", kalinId},
                                                                 {"Liberation Sans Regular", duzId}}));
  EXPECT_TRUE(sonuc->sistemde.empty());
  EXPECT_EQ(sonuc->eksik, std::vector<std::string>{"Liberation Sans Black"});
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

TEST(BelgeFontlari, NamedPipeIsUnreadableAndTheDocumentsAfterItGoOn) {
  test::GeciciEv ev;
  Kutuphane k(ev.yerler());
  platform::TestFifo boru(ev.kok() / "boru.pdf");
  ASSERT_TRUE(boru.made());
  EXPECT_EQ(belgeSonucu(k, boru.path().string(), false),
            (nlohmann::json{{"dosya", "boru.pdf"}, {"hata", BELGE_OKUNAMADI}}));
  const auto belge = belgeSonucu(k, test::testVerisi("docscan/groff.ps").string(), false);
  ASSERT_FALSE(belge.contains("hata"));
  EXPECT_EQ(belge["sistemde"].size() + belge["eksik"].size(), 3u) << belge;
  EXPECT_FALSE(boru.openedForReading());
}

}  // namespace
}  // namespace glifora
