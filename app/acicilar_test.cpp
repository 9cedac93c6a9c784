// Glifora as the opener, on a real desktop in a temporary home: Glifora's
// entry and MIME types registered by scripts/register-desktop (with the real
// update-mime-database and update-desktop-database), an image editor for
// Photoshop documents, GIO's own mimeapps.list and real launches. The Adobe
// application, which cannot exist here, is a desktop entry of its id.
//
// GIO reads the XDG folders once per process, at its first use, so the
// first of these tests sets the desktop up before any GIO call (this file is
// first among app_tests' sources, so its tests run first); processes that
// run none of them never see it. Each test starts by dropping the choices
// earlier ones made. Of the machine only the MIME database is seen (through
// links), so that its applications and default lists do not change the
// results.
#include "app/acicilar.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/applications.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

const std::string DUZENLEYICI = "glifora-test-duzenleyici.desktop";
const std::string PHOTOSHOP = "com.adobe.Photoshop.desktop";

std::string oku(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void yaz(const fs::path& p, const std::string& icerik, bool calisir = false) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << icerik;
  if (calisir) fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add);
}

template <class Kosul>
bool bekle(Kosul kosul) {
  auto son = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!kosul()) {
    if (std::chrono::steady_clock::now() > son) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class Masaustu {
 public:
  static Masaustu& kur() {
    static Masaustu m;
    return m;
  }

  fs::path kok, veri, ayar;
  fs::path kayit;  // what the launched stand-in programs were given, a line each
  fs::path glifora;
  bool hazir = false;

 private:
  Masaustu() {
    std::string sablon = (fs::temp_directory_path() / "glifora-acici-XXXXXX").string();
    kok = ::mkdtemp(sablon.data());
    veri = kok / "veri";
    ayar = kok / "ayar";
    kayit = kok / "kayit.txt";

    // The machine's MIME databases, each in a data folder of its own that
    // holds nothing else.
    std::string sistem;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream eski(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    int n = 0;
    for (std::string d; std::getline(eski, d, ':');) {
      std::error_code ec;
      if (d.empty() || !fs::exists(fs::path(d) / "mime" / "mime.cache", ec)) continue;
      fs::path yer = kok / ("sistem-" + std::to_string(n++));
      fs::create_directories(yer);
      fs::create_directory_symlink(fs::path(d) / "mime", yer / "mime");
      sistem += (sistem.empty() ? "" : ":") + yer.string();
    }
    ::setenv("XDG_DATA_HOME", veri.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", ayar.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", sistem.c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (kok / "sistem-ayar").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");

    // Stand-in programs that write down their arguments; Glifora's marks
    // its lines, so that a document handed back to it shows.
    glifora = kok / "bin" / "glifora";
    yaz(glifora, "#!/bin/sh\nfor a; do echo \"glifora $a\"; done >>'" + kayit.string() + "'\n",
        true);
    fs::path duzenleyici = kok / "bin" / "duzenleyici";
    yaz(duzenleyici, "#!/bin/sh\nfor a; do echo \"$a\"; done >>'" + kayit.string() + "'\n", true);
    yaz(veri / "applications" / DUZENLEYICI,
        "[Desktop Entry]\nType=Application\nName=Resim Düzenleyici\nExec=" + duzenleyici.string() +
            " %f\nMimeType=image/vnd.adobe.photoshop;\n");

    fs::path betik = fs::path(GLIFORA_TESTDATA) / ".." / "scripts" / "register-desktop";
    hazir = std::system(("'" + betik.string() + "' '" + glifora.string() + "'").c_str()) == 0;
  }
  ~Masaustu() {
    std::error_code ec;
    fs::remove_all(kok, ec);
  }
};

// The Adobe application's entry while it lives (GIO notices it a moment
// after it is written or removed).
class SahteAdobe {
 public:
  explicit SahteAdobe(const Masaustu& m) : dosya_(m.veri / "applications" / PHOTOSHOP) {
    yaz(dosya_, "[Desktop Entry]\nType=Application\nName=Adobe Photoshop\nExec=" +
                    m.glifora.string() + " %f\n");
    kuruldu = bekle([] { return platform::installedApplication(PHOTOSHOP).has_value(); });
  }
  ~SahteAdobe() {
    fs::remove(dosya_);
    bekle([] { return !platform::installedApplication(PHOTOSHOP); });
  }
  bool kuruldu = false;

 private:
  fs::path dosya_;
};

class Acicilar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.hazir) << "scripts/register-desktop failed";
    for (const BelgeGrubu& g : gruplar()) {
      for (const std::string& tip : g.tipler) platform::resetTypeAssociations(tip);
    }
    fs::remove(m.kayit);
  }

  // The user's explicit default for the type, as GIO wrote it; "" for none.
  std::string varsayilan(const std::string& tip) const {
    std::stringstream s(oku(m.ayar / "mimeapps.list"));
    bool bolum = false;
    for (std::string satir; std::getline(s, satir);) {
      if (satir.starts_with("[")) bolum = satir == "[Default Applications]";
      if (bolum && satir.starts_with(tip + "=")) {
        std::string deger = satir.substr(tip.size() + 1);
        return deger.substr(0, deger.find(';'));
      }
    }
    return "";
  }

  fs::path belge(const std::string& ad, const std::string& ornek) const {
    fs::path p = m.kok / "belgeler" / ad;
    fs::create_directories(p.parent_path());
    fs::copy_file(fs::path(GLIFORA_TESTDATA) / "docscan" / ornek, p,
                  fs::copy_options::overwrite_existing);
    return p;
  }

  Masaustu& m = Masaustu::kur();
};

TEST_F(Acicilar, GliforaVarsayilanOlurVeBirakir) {
  for (const BelgeGrubu& g : gruplar()) aciciYaz(g.tur, true);
  for (const BelgeGrubu& g : gruplar()) {
    for (const std::string& tip : g.tipler) EXPECT_EQ(varsayilan(tip), KENDI_KIMLIGI) << tip;
  }
  nlohmann::json durum = aciciDurumu();
  ASSERT_EQ(durum.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(durum[i]["tur"], gruplar()[i].tur);
    EXPECT_EQ(durum[i]["ad"], gruplar()[i].ad);
    EXPECT_EQ(durum[i]["acik"], true) << gruplar()[i].tur;
    EXPECT_EQ(durum[i]["simdiki"], "Glifora");
    EXPECT_EQ(durum[i]["adobeVar"], false);
  }

  // No Adobe application: the plain Photoshop type goes to the image editor;
  // nothing else opens large documents, so Glifora is taken off that type.
  aciciYaz("ps", false);
  EXPECT_EQ(varsayilan("image/vnd.adobe.photoshop"), DUZENLEYICI);
  EXPECT_EQ(varsayilan("image/x-photoshop-large"), "");
  EXPECT_FALSE(platform::defaultApplicationForType("image/x-photoshop-large").has_value());
  EXPECT_EQ(varsayilan("application/x-indesign"), KENDI_KIMLIGI) << "other groups stay";
  durum = aciciDurumu();
  EXPECT_EQ(durum[0]["acik"], false);
  EXPECT_EQ(durum[0]["simdiki"], "Resim Düzenleyici");
  EXPECT_EQ(durum[2]["acik"], true);

  // Only Glifora opens InDesign documents, yet switching it off holds, and
  // switching it on again works.
  aciciYaz("id", false);
  durum = aciciDurumu();
  EXPECT_EQ(durum[2]["acik"], false);
  EXPECT_EQ(durum[2]["simdiki"], "");
  aciciYaz("id", true);
  EXPECT_EQ(aciciDurumu()[2]["acik"], true);
}

TEST_F(Acicilar, BilinmeyenTurHicbirSeyiDegistirmez) {
  aciciYaz("ps", true);
  std::string once = oku(m.ayar / "mimeapps.list");
  ASSERT_NE(once, "");
  for (const char* tur : {"", "xx", "PS", "psd", "Photoshop · .psd .psb"}) {
    aciciYaz(tur, true);
    aciciYaz(tur, false);
  }
  EXPECT_EQ(oku(m.ayar / "mimeapps.list"), once);
}

TEST_F(Acicilar, BelgeninUygulamasiGliforaDegildir) {
  fs::path psd = belge("kapak.psd", "photoshop.psd");
  fs::path buyukHarf = belge("Kapak.PSD", "photoshop.psd");
  fs::path indd = belge("sayfa.indd", "indesign.indd");
  // Glifora is the default, as when a double-click started it.
  aciciYaz("ps", true);
  aciciYaz("id", true);
  EXPECT_EQ(adobeUygulamasi(psd), DUZENLEYICI);
  EXPECT_EQ(adobeUygulamasi(buyukHarf), DUZENLEYICI);
  EXPECT_EQ(adobeUygulamasi(indd), std::nullopt) << "only Glifora opens InDesign documents here";
  EXPECT_EQ(adobeUygulamasi((m.kok / "yok.psd").string()), std::nullopt);
  EXPECT_EQ(adobeUygulamasi(""), std::nullopt);

  SahteAdobe adobe(m);
  ASSERT_TRUE(adobe.kuruldu);
  EXPECT_EQ(adobeUygulamasi(psd), PHOTOSHOP);
  EXPECT_EQ(adobeUygulamasi(buyukHarf), PHOTOSHOP);
  EXPECT_EQ(adobeUygulamasi((m.kok / "yok.psb").string()), PHOTOSHOP) << "by the extension";
  EXPECT_EQ(adobeUygulamasi(indd), std::nullopt);
  nlohmann::json durum = aciciDurumu();
  EXPECT_EQ(durum[0]["adobeVar"], true);
  EXPECT_EQ(durum[1]["adobeVar"], false);
  aciciYaz("ps", false);
  EXPECT_EQ(varsayilan("image/vnd.adobe.photoshop"), PHOTOSHOP);
  EXPECT_EQ(varsayilan("image/x-photoshop-large"), PHOTOSHOP);
}

TEST_F(Acicilar, BelgeUygulamasindaAcilir) {
  aciciYaz("ps", true);
  aciciYaz("id", true);
  fs::path psd = belge("kapak belgesi.psd", "photoshop.psd");
  fs::path indd = belge("sayfa.indd", "indesign.indd");
  adobedeAc({indd.string(), psd.string()});
  ASSERT_TRUE(bekle([&] { return oku(m.kayit).find('\n') != std::string::npos; }))
      << "the image editor was not started";
  // A wrong launch for the InDesign document would have been started first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(oku(m.kayit), psd.string() + "\n");

  EXPECT_FALSE(platform::launchApplication("glifora-test-yok.desktop", psd.string()));
  EXPECT_FALSE(platform::launchApplication(DUZENLEYICI, ""));
}

TEST_F(Acicilar, TiplerBilinirVeDosyalarTaninir) {
  for (const BelgeGrubu& g : gruplar()) {
    for (const std::string& tip : g.tipler) EXPECT_TRUE(platform::mimeTypeKnown(tip)) << tip;
  }
  EXPECT_FALSE(platform::mimeTypeKnown("application/x-glifora-yok"));
  EXPECT_FALSE(platform::mimeTypeKnown("image/x-psd")) << "an alias is not a type";
  EXPECT_FALSE(platform::mimeTypeKnown(""));

  // A large document: the Photoshop header with version 2.
  std::string psb = oku(fs::path(GLIFORA_TESTDATA) / "docscan" / "photoshop.psd");
  ASSERT_GT(psb.size(), 6u);
  psb[5] = 2;
  yaz(m.kok / "belgeler" / "buyuk.psb", psb);
  yaz(m.kok / "belgeler" / "adsiz-buyuk", psb);
  struct Durum {
    fs::path yol;
    std::string tip;
  } durumlar[] = {
      {belge("sayfa.indd", "indesign.indd"), "application/x-indesign"},
      {belge("Sablon.INDT", "indesign.indd"), "application/x-indesign"},
      {belge("adsiz-indd", "indesign.indd"), "application/x-indesign"},
      {belge("adsiz-psd", "photoshop.psd"), "image/vnd.adobe.photoshop"},
      {m.kok / "belgeler" / "buyuk.psb", "image/x-photoshop-large"},
      {m.kok / "belgeler" / "adsiz-buyuk", "image/x-photoshop-large"},
      {belge("cizim.ai", "illustrator.ai"), "application/illustrator"},
      {m.kok / "belgeler" / "yok.indd", ""},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(platform::fileType(d.yol), d.tip) << d.yol;
}

}  // namespace
}  // namespace glifora
