// Activation against the real fontconfig of the machine, in a temporary home
// that the test process and the fc-list processes it starts share.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "library/adobe_fonts.hpp"
#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/session_fonts.hpp"
#include "platform/test_mounts.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using test::dosyaOku;
using test::dosyaYaz;

// PostScript names that a new fc-list process sees, with their files.
std::multiset<std::string> fcList() {
  // A multiset keeps repeats, so a test that expects a count of 1 also notices a face listed
  // twice, for example once through its registration and once through a copy.
  std::multiset<std::string> adlar;
  // fc-list receives a literal backslash and n, which its format syntax turns into a line break,
  // so each face gives one line. If the process cannot be started, the set stays empty and every
  // count is 0.
  if (FILE* p = ::popen("fc-list -f '%{postscriptname}\\n' 2>/dev/null", "r")) {
    char satir[1024];
    while (std::fgets(satir, sizeof satir, p)) {
      std::string s(satir);
      if (!s.empty() && s.back() == '\n') s.pop_back();
      adlar.insert(s);
    }
    ::pclose(p);
  }
  return adlar;
}

class Etkinlestirme : public ::testing::Test {
 protected:
  // The fixtures copied into one library folder, scanned; ids in name order.
  std::unique_ptr<Kutuphane> kutuphane(const std::vector<std::string>& dosyalar) {
    // Kept in the fixture because the tests later delete, resize or add files in this folder
    // behind the library's back.
    klasor_ = oturum_.klasor("Kutuphane");
    for (const std::string& d : dosyalar) {
      // copy_file throws when the target exists, so a fixture may be named only once per call.
      fs::copy_file(test::testVerisi("fonts/" + d), klasor_ / d);
    }
    auto k = std::make_unique<Kutuphane>(oturum_.yerler());
    // The folder must be in the settings before the scan, which finds the files to index through
    // them.
    k->ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor_.string()}; });
    k->tara();
    return k;
  }

  // Gives the first live face with this PostScript name, or -1. Where two files carry the same
  // name, look the face up by path instead, as the clash test does.
  static std::int64_t idOf(const Kutuphane& k, const std::string& ps) {
    for (const Yuz& y : *k.anlik().yuzler) {
      if (y.ps == ps && !y.olu()) return y.id;
    }
    return -1;
  }

  // The library objects are locals of the test bodies, so they are destroyed before this member
  // and never outlive the temporary session.
  test::GeciciOturum oturum_;
  fs::path klasor_;
};

TEST_F(Etkinlestirme, RegistrationIsSeenByNewProcessesUntilDeactivated) {
  auto k = kutuphane({"eksik-gi.ttf", "tam.ttf"});
  const std::int64_t tam = idOf(*k, "GliforaTam-Regular");
  // The repeated id must be reported once, and 99, which is no face of this index, must turn up in
  // none of the three lists.
  auto sonuc = k->ac({tam, tam, 99});
  EXPECT_EQ(sonuc, (Kutuphane::Sonuc{{tam}, {}, {}}));
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 1u);
  auto kayitli = etkinHaritasiOku(dosyaOku(oturum_.destek() / "etkin.json"));
  ASSERT_TRUE(kayitli);
  // For a registration the active file is the library file itself, so path and source are equal;
  // with a copy they differ.
  EXPECT_EQ(kayitli->at(tam), (Etkin{"kayit", (klasor_ / "tam.ttf").string(),
                                     (klasor_ / "tam.ttf").string()}));
  EXPECT_EQ(k->ayarAnlik().son, std::vector<std::string>{"Glifora Tam"});

  k->kapat(std::vector<std::int64_t>{tam});
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 0u);
  // Closing the last face leaves an empty object in the file rather than removing it, so the next
  // start reads a valid, empty set.
  EXPECT_EQ(dosyaOku(oturum_.destek() / "etkin.json"), "{}");
}

TEST_F(Etkinlestirme, FacesOfOneCollectionShareOneRegistration) {
  // The collection is the only file in the folder, so its two faces get the ids 0 and 1.
  auto k = kutuphane({"koleksiyon.ttc"});
  auto a = k->ac({0});
  auto b = k->ac({1});
  EXPECT_EQ(a.acilan, std::vector<std::int64_t>{0});
  EXPECT_EQ(b.acilan, std::vector<std::int64_t>{1});
  auto etkin = *k->anlik().etkin;
  // Both ids hold an equal entry naming the same file. The registration may end only when no entry
  // names that file any more, which the two closings below check in turn.
  EXPECT_EQ(etkin.at(0), etkin.at(1));
  k->kapat(std::vector<std::int64_t>{0});
  EXPECT_EQ(fcList().count("GliforaKoleksiyon-Bold"), 1u) << "still held by the other face";
  k->kapat(std::vector<std::int64_t>{1});
  EXPECT_EQ(fcList().count("GliforaKoleksiyon-Bold"), 0u);
}

// A scan that finds an active face's file gone drops its entry and its
// session link together: after the scan the links, fontconfig's view and
// the stored set agree. Entries that move to new ids keep their links.
TEST_F(Etkinlestirme, AScanLetsGoOfTheRegistrationOfAFileThatIsGone) {
  auto k = kutuphane({"eksik-gi.ttf", "tam.ttf"});
  const std::int64_t tam = idOf(*k, "GliforaTam-Regular");
  const std::int64_t eksik = idOf(*k, "GliforaEksik-Regular");
  ASSERT_EQ(k->ac({tam, eksik}).acilan.size(), 2u);
  ASSERT_EQ(fcList().count("GliforaTam-Regular"), 1u);
  fs::remove(klasor_ / "tam.ttf");
  k->tara();
  EXPECT_EQ(k->etkinIdler(), std::vector<std::int64_t>{eksik});
  EXPECT_EQ(platform::registeredSessionFonts(),
            std::vector<std::string>{fs::canonical(klasor_ / "eksik-gi.ttf").string()});
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 0u);
  EXPECT_EQ(fcList().count("GliforaEksik-Regular"), 1u);
}

TEST_F(Etkinlestirme, AskingForACopyOfARegisteredFaceSwitchesIt) {
  auto k = kutuphane({"tam.ttf"});
  k->ac({0});
  // The method given with the call wins over the one in the settings, which is still the default
  // "kayit". The face is already active, yet it counts as opened because its method changes.
  auto sonuc = k->ac({0}, std::string("kopya"));
  EXPECT_EQ(sonuc, (Kutuphane::Sonuc{{0}, {}, {}}));
  EXPECT_EQ(k->anlik().etkin->at(0).yontem, "kopya");
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 1u) << "the copy only, not the registration";
}

TEST_F(Etkinlestirme, CopiesTakeAFreeNameAndGoWhenDeactivated) {
  auto k = kutuphane({"tam.ttf"});
  // Takes the plain name in the user's font folder before the copy is made. It is not a font, so
  // it adds nothing to the fc-list count below.
  dosyaYaz(oturum_.yazilar() / "tam.ttf", "a file of the user's");
  k->ayarDegistir([](Ayarlar& a) { a.yontem = "kopya"; });
  auto sonuc = k->ac({0});
  EXPECT_EQ(sonuc.acilan, std::vector<std::int64_t>{0});
  const fs::path kopya = oturum_.yazilar() / "tam (Glifora 0).ttf";
  EXPECT_TRUE(fs::exists(kopya));
  EXPECT_EQ(k->anlik().etkin->at(0).yol, kopya.string());
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 1u);
  k->kapat();
  EXPECT_FALSE(fs::exists(kopya));
  // Closing may remove only the file that the entry names, so the user's file must still have its
  // own content.
  EXPECT_EQ(dosyaOku(oturum_.yazilar() / "tam.ttf"), "a file of the user's");
}

TEST_F(Etkinlestirme, CopyThatFailsHalfWayLeavesNothingBehind) {
  auto k = kutuphane({"tam.ttf"});
  k->ayarDegistir([](Ayarlar& a) { a.yontem = "kopya"; });
  // Padded past what the user font folder can hold, so the copy runs out of
  // space half-way.
  fs::resize_file(klasor_ / "tam.ttf", 256 << 10);
  fs::create_directories(oturum_.yazilar());
  // The padded file is 256 << 10 = 262144 bytes, four times what this mount can hold. The resize
  // comes after the scan, so the face is already indexed.
  platform::TestTmpfs yazilar(oturum_.yazilar(), "size=64k");
  if (!yazilar.mounted()) GTEST_SKIP() << yazilar.error();

  // The second round shows that the first left neither a partial file nor an active entry that
  // would change the outcome.
  for (int deneme = 0; deneme < 2; ++deneme) {
    EXPECT_EQ(k->ac({0}), (Kutuphane::Sonuc{{}, {}, {"GliforaTam-Regular"}})) << deneme;
    EXPECT_TRUE(fs::is_empty(oturum_.yazilar())) << deneme;
  }
  ASSERT_TRUE(yazilar.remount("size=1m"));
  EXPECT_EQ(k->ac({0}).acilan, std::vector<std::int64_t>{0});
  // A leftover would have occupied the plain name and pushed the copy to one like "tam (Glifora
  // 0).ttf".
  EXPECT_EQ(k->anlik().etkin->at(0).yol, (oturum_.yazilar() / "tam.ttf").string())
      << "the failed attempts took no name";
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 1u);
  k->kapat();
}

// A registered face whose file system was unmounted loses its entry at
// start-up as one on an ejected disk does, and stays in the index, live.
TEST(EtkinlerBaslangicta, UnmountedFolderIsTreatedLikeAnEjectedDisk) {
  // Ejecting removes the folder itself, while unmounting leaves an empty one. The second case is
  // the harder one, since an empty folder looks just like one whose fonts were all deleted.
  for (const bool cikarildi : {true, false}) {
    SCOPED_TRACE(cikarildi ? "ejected" : "unmounted");
    test::GeciciOturum oturum;
    const fs::path disk = oturum.klasor("Disk");
    platform::TestTmpfs tmpfs(disk);
    if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.error();
    fs::copy_file(test::testVerisi("fonts/tam.ttf"), disk / "tam.ttf");
    {
      // The block ends the first run of the program before the disk goes. Its scan reaches the
      // folder while it is mounted, which is when the mount point can be recorded for later
      // comparison.
      Kutuphane k(oturum.yerler());
      k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {disk.string()}; });
      k.tara();
      ASSERT_EQ(k.ac({0}).acilan, std::vector<std::int64_t>{0});
    }
    fs::remove_all(oturum.kok() / "run" / "glifora");  // logout
    ASSERT_TRUE(tmpfs.unmount());
    if (cikarildi) fs::remove(disk);

    Kutuphane k(oturum.yerler());
    k.etkinleriToparla();
    EXPECT_TRUE(k.etkinIdler().empty());
    k.tara();
    // In both cases the folder has to be reported as unreachable, not scanned as empty; otherwise
    // the face would become a tombstone.
    EXPECT_EQ(k.anlik().ulasilamayan, std::set<std::string>{disk.string()});
    EXPECT_FALSE(k.yuz(0)->olu());
  }
}

TEST_F(Etkinlestirme, ClashesAreRefusedAndReported) {
  const auto dejavu = platform::systemFontFile("DejaVu Sans", "Book");
  if (dejavu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  auto k = kutuphane({"tam.ttf", "eksik-gi.ttf"});
  fs::copy_file(dejavu, klasor_ / "kopya-dejavu.ttf");
  // The same font under a second path: its PostScript name clashes with a face opened earlier in
  // the same call.
  fs::create_directory(klasor_ / "ikinci");
  fs::copy_file(klasor_ / "tam.ttf", klasor_ / "ikinci" / "tam.ttf");
  dosyaYaz(AdobeFonts::dosya(),
           "<fonts><font><properties><fullName>Glifora Eksik</fullName></properties>"
           "<installState>CC</installState></font></fonts>");
  k->tara();
  // Searches by path because two of the faces share one PostScript name, so idOf could only ever
  // find the first.
  const auto id = [&](const std::string& yol) {
    for (const Yuz& y : *k->anlik().yuzler) {
      if (y.yol == (klasor_ / yol).string()) return y.id;
    }
    return std::int64_t{-1};
  };
  // The order matters: tam.ttf comes first and wins, and its twin is then refused.
  auto sonuc = k->ac({id("tam.ttf"), id("ikinci/tam.ttf"), id("kopya-dejavu.ttf"),
                      id("eksik-gi.ttf")});
  EXPECT_EQ(sonuc.acilan, std::vector<std::int64_t>{id("tam.ttf")});
  EXPECT_EQ(sonuc.cakisan, (std::vector<std::string>{"GliforaTam-Regular", "DejaVuSans",
                                                     "GliforaEksik-Regular (Adobe Fonts)"}));
}

TEST_F(Etkinlestirme, MissingFilesFailAndRecentFamiliesStayThirty) {
  auto k = kutuphane({"tam.ttf", "eksik-gi.ttf", "turkcesiz.ttf", "yazi.ttf"});
  std::vector<std::string> son = {"Glifora Yazi"};
  for (int i = 0; i < 40; ++i) son.push_back("Aile " + std::to_string(i));
  k->ayarDegistir([&](Ayarlar& a) { a.son = son; });
  // Removed after the scan, so the index still lists the face and the failure shows only when it
  // is opened.
  fs::remove(klasor_ / "yazi.ttf");
  auto sonuc = k->ac({0, 1, 2, 3});
  EXPECT_EQ(sonuc.hata, std::vector<std::string>{"Glifora Yazi"});
  auto yeni = k->ayarAnlik().son;
  // Three families open and go in front of the 41 stored ones, and the 44 are cut to 30. "Glifora
  // Yazi" fails to open, so it just moves from first place to fourth, with "Aile 0" behind it.
  ASSERT_EQ(yeni.size(), 30u);
  EXPECT_EQ(std::vector<std::string>(yeni.begin(), yeni.begin() + 4),
            (std::vector<std::string>{"Glifora Eksik", "Glifora Tam", "Glifora Turkcesiz",
                                      "Glifora Yazi"}));
  EXPECT_EQ(yeni[4], "Aile 0");
}

TEST_F(Etkinlestirme, StartUpRestoresRegistrationsAfterALogout) {
  auto k = kutuphane({"eksik-gi.ttf", "koleksiyon.ttc", "tam.ttf", "turkcesiz.ttf"});
  const auto id = [&](const char* ps) { return idOf(*k, ps); };
  k->ac({id("GliforaKoleksiyon-Regular"), id("GliforaKoleksiyon-Bold"), id("GliforaTam-Regular"),
         id("GliforaEksik-Regular")});
  k->ac({id("GliforaTurkcesiz-Regular")}, "kopya");
  // Four registered faces, two of them from one collection file, and one copy.
  ASSERT_EQ(k->etkinIdler().size(), 5u);

  // Logout: the session folder goes. The copy of one face is deleted by the
  // user and the library file of another is gone.
  fs::remove_all(oturum_.kok() / "run" / "glifora");
  fs::remove(k->anlik().etkin->at(id("GliforaTurkcesiz-Regular")).yol);
  fs::remove(klasor_ / "eksik-gi.ttf");
  platform::reloadFontConfiguration();
  // Makes sure the logout really ended the registrations, so that the counts below can only come
  // from the restore.
  ASSERT_EQ(fcList().count("GliforaTam-Regular"), 0u);

  Kutuphane yeniden(oturum_.yerler());
  yeniden.etkinleriToparla();
  auto etkin = *yeniden.anlik().etkin;
  // Of the five entries, the one whose copy was deleted and the one whose library file is gone are
  // dropped.
  EXPECT_EQ(etkin.size(), 3u);
  EXPECT_TRUE(etkin.count(id("GliforaKoleksiyon-Bold")));
  EXPECT_TRUE(etkin.count(id("GliforaTam-Regular")));
  EXPECT_EQ(fcList().count("GliforaKoleksiyon-Bold"), 1u) << "registered once for both faces";
  EXPECT_EQ(fcList().count("GliforaTam-Regular"), 1u);

  // Same session, program started again: nothing to register, nothing lost.
  Kutuphane ucuncu(oturum_.yerler());
  ucuncu.etkinleriToparla();
  EXPECT_EQ(ucuncu.anlik().etkin->size(), 3u);
}

// fontconfig names the fixture's Light and Bold "Glifora-Degisken" and lists
// no Regular instance (it sits at the default coordinates); start-up must
// still see the file's instances as registered under the library's names.
TEST_F(Etkinlestirme, NamedInstancesStayActiveAtEveryStart) {
  auto k = kutuphane({"degisken.ttf"});
  const std::int64_t light = idOf(*k, "GliforaDegisken-Light");
  const std::int64_t regular = idOf(*k, "GliforaDegisken-Regular");
  ASSERT_EQ(k->ac({light}).acilan, std::vector<std::int64_t>{light});
  ASSERT_EQ(k->ac({regular}).acilan, std::vector<std::int64_t>{regular});
  // Registered paths are reported resolved, so the expected path goes through gercekYol too.
  const std::string dosya = Kutuphane::gercekYol((klasor_ / "degisken.ttf").string());

  // The first pass finds the registration in place and must keep it; the second finds it gone and
  // must make it again from the stored entries.
  for (const bool cikis : {false, true}) {
    SCOPED_TRACE(cikis ? "after a logout" : "same session");
    if (cikis) {
      fs::remove_all(oturum_.kok() / "run" / "glifora");
      platform::reloadFontConfiguration();
    }
    Kutuphane yeniden(oturum_.yerler());
    yeniden.etkinleriToparla();
    EXPECT_EQ(yeniden.etkinIdler(), (std::vector<std::int64_t>{light, regular}));
    // Two active faces of one file still mean a single registration.
    EXPECT_EQ(platform::registeredSessionFonts(), std::vector<std::string>{dosya});
    EXPECT_EQ(fcList().count("Glifora-Degisken"), 2u) << "Light and Bold, as fontconfig names them";
  }
}

// The same with a variable font of a Debian package (fonts-inter-variable),
// whose instances have no PostScript name entry: the library calls them
// Inter-Light and so on, fontconfig Inter_300wght. The package's own files
// are hidden from fontconfig, so that the library's copy is the only one.
TEST_F(Etkinlestirme, InstancesOfAPackagedVariableFontSurviveRestore) {
  const fs::path paket = platform::systemFontFile("Inter", "Light");
  // fontconfig may answer with some other font when the requested one is absent, so the file name
  // is checked rather than an empty path.
  if (paket.filename() != "Inter-roman.var.ttf") {
    GTEST_SKIP() << "fonts-inter-variable is not installed";
  }
  dosyaYaz(oturum_.kok() / "config" / "fontconfig" / "conf.d" / "10-paket-gizli.conf",
           "<?xml version=\"1.0\"?>\n<fontconfig><selectfont><rejectfont><glob>" +
               paket.parent_path().string() +
               "/*</glob></rejectfont></selectfont></fontconfig>\n");
  platform::reloadFontConfiguration();
  // With the package hidden, a later count of 1 can only come from the library's own file.
  ASSERT_EQ(fcList().count("Inter_300wght"), 0u);

  // Set up by hand because kutuphane() copies only from the test data, and this font comes from
  // the system.
  klasor_ = oturum_.klasor("Kutuphane");
  fs::copy_file(paket, klasor_ / paket.filename());
  Kutuphane k(oturum_.yerler());
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor_.string()}; });
  k.tara();
  const std::int64_t light = idOf(k, "Inter-Light");
  const std::int64_t regular = idOf(k, "Inter-Regular");
  ASSERT_GE(light, 0);
  ASSERT_GE(regular, 0);
  EXPECT_EQ(k.ac({light, regular}), (Kutuphane::Sonuc{{light, regular}, {}, {}}));
  EXPECT_EQ(fcList().count("Inter_300wght"), 1u);

  Kutuphane yeniden(oturum_.yerler());
  yeniden.etkinleriToparla();
  EXPECT_EQ(yeniden.etkinIdler(), (std::vector<std::int64_t>{light, regular}));
  EXPECT_EQ(fcList().count("Inter_300wght"), 1u);
}

TEST_F(Etkinlestirme, StartUpEndsRegistrationsThatNoEntryHolds) {
  auto k = kutuphane({"eksik-gi.ttf", "tam.ttf", "turkcesiz.ttf"});
  // Ids follow the file names: 0 is eksik-gi.ttf, 1 is tam.ttf, and turkcesiz.ttf, id 2, stays
  // closed.
  k->ac({0, 1});
  // As if the program had been killed after linking a file but before
  // storing the active set; and a registered file that went away.
  ASSERT_EQ(platform::registerSessionFont((klasor_ / "turkcesiz.ttf").string()),
            platform::RegisterResult::registered);
  fs::remove(klasor_ / "eksik-gi.ttf");

  Kutuphane yeniden(oturum_.yerler());
  yeniden.etkinleriToparla();
  // Entry 0 goes because its file is missing, and the registration of turkcesiz.ttf ends because
  // no entry names it. Only tam.ttf has both an entry and a file.
  EXPECT_EQ(yeniden.etkinIdler(), std::vector<std::int64_t>{1});
  auto kayitli = platform::registeredSessionFonts();
  ASSERT_EQ(kayitli.size(), 1u);
  EXPECT_EQ(kayitli[0], Kutuphane::gercekYol((klasor_ / "tam.ttf").string()));
  EXPECT_EQ(fcList().count("GliforaTurkcesiz-Regular"), 0u);
}

}  // namespace
}  // namespace glifora
