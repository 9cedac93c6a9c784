/*
 * Runs real scans over temporary folders of copied or linked fonts and checks what they leave in
 * the index, among the active entries and in the support folder; the check for nested library
 * folders is tested here too. A scan test arranges files, opens a library, calls tara() and reads
 * the result through anlik() or from the stored JSON. Libraries opened in one test share the
 * support folder, so a second one starts from what the first stored, as after a restart. JSON
 * written by hand is put there before the library under test is opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/test_mounts.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using test::dosyaOku;
using test::dosyaYaz;
using test::GeciciEv;

// Googletest builds a new fixture object for each test, so stored files carry over between the
// libraries of one test but not from test to test.
class Tarama : public ::testing::Test {
 protected:
  void SetUp() override {
    sans_ = test::sistemFontu("DejaVu Sans");
    serif_ = test::sistemFontu("DejaVu Serif");
    // A skip in SetUp also keeps the test body from running, so no test goes on with an empty font
    // path.
    if (sans_.empty() || serif_.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    fontlar_ = ev_.klasor("Fontlar");
  }

  // A library over ev_ with `fontlar_` as its one folder.
  std::unique_ptr<Kutuphane> kutuphane() {
    auto k = std::make_unique<Kutuphane>(ev_.yerler());
    // The folder is set only while the stored settings list none. A library reopened on the same
    // home thus keeps the stored list, even when the folder itself has been moved away meanwhile.
    if (k->ayarAnlik().klasorler.empty()) {
      k->ayarDegistir([&](Ayarlar& a) { a.klasorler = {fontlar_.string()}; });
    }
    return k;
  }

  // Copies of the faces that are not tombstones, in id order. A position in this list equals the
  // id only while no tombstone comes before it.
  static std::vector<Yuz> canlilar(const Kutuphane& k) {
    std::vector<Yuz> c;
    for (const Yuz& y : *k.anlik().yuzler) {
      if (!y.olu()) c.push_back(y);
    }
    return c;
  }

  // Finds tombstones too, since they keep their path; -1 means that no face ever had this path in
  // the index.
  static std::int64_t idOf(const Kutuphane& k, const fs::path& yol) {
    for (const Yuz& y : *k.anlik().yuzler) {
      if (y.yol == yol.string()) return y.id;
    }
    return -1;
  }

  GeciciEv ev_;
  fs::path sans_, serif_, fontlar_;
};

TEST_F(Tarama, IndexesEveryFontFileAndListsTheUnreadable) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  fs::create_directories(fontlar_ / "Serif" / "Eski");
  fs::copy_file(serif_, fontlar_ / "Serif" / "Eski" / "B.TTF");
  // Has a font extension, so the walk takes it up and it ends among the unreadable. web.woff below
  // ends neither there nor in the index, because its extension is not one the walk accepts.
  dosyaYaz(fontlar_ / "bozuk.otf", "not a font");
  fs::copy_file(sans_, fontlar_ / "web.woff");
  dosyaYaz(fontlar_ / ".gizli" / "C.ttf", "hidden");
  // Following this link would lead back into the same folder without end, and would list A.ttf
  // again under a second path.
  fs::create_directory_symlink(fontlar_, fontlar_ / "dongu");  // a link loop

  auto k = kutuphane();
  k->tara();
  auto yuzler = canlilar(*k);
  ASSERT_EQ(yuzler.size(), 2u);
  EXPECT_EQ(yuzler[0].yol, (fontlar_ / "A.ttf").string());
  EXPECT_EQ(yuzler[0].grup, "");
  EXPECT_EQ(yuzler[0].aile, "DejaVu Sans");
  EXPECT_EQ(yuzler[1].grup, "Serif");
  EXPECT_EQ(yuzler[1].kok, fontlar_.string());
  EXPECT_EQ(k->okunamayanlar(), std::vector<std::string>{(fontlar_ / "bozuk.otf").string()});
  EXPECT_EQ(k->anlik().okunamayan, 1);
  EXPECT_EQ(dosyaOku(ev_.destek() / "dizin.surum"), std::to_string(Kutuphane::DIZIN_SURUM));
  EXPECT_EQ(dizinOku(dosyaOku(ev_.destek() / "dizin.json")), *k->anlik().yuzler);
  // The lookup finds the face although case and spacing differ from the family name "DejaVu Sans".
  EXPECT_EQ(k->adIle("dejavusans"), std::vector<std::int64_t>{yuzler[0].id});
}

TEST_F(Tarama, UnchangedFilesAreReusedUnlessTheFormatVersionDiffers) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  kutuphane()->tara();
  // Mark the stored record: only a re-read can undo the mark.
  auto dizin = *dizinOku(dosyaOku(ev_.destek() / "dizin.json"));
  // The mark leaves path, size, time and folder alone, so the scan still takes the record for
  // current and reuses it. It also leaves the merge key alone, which holds path, PostScript name
  // and style but not the family; that is why the re-read face below keeps id 0.
  dizin[0].aile = "İşaretli";
  dosyaYaz(ev_.destek() / "dizin.json", dizinMetni(dizin));

  auto k = kutuphane();
  k->tara();
  EXPECT_EQ(canlilar(*k)[0].aile, "İşaretli");

  for (const char* surum : {"1", "2", "3", ""}) {
    // Each round puts the marked index back, because the scan of the round before stored the
    // re-read name over it.
    dosyaYaz(ev_.destek() / "dizin.json", dizinMetni(dizin));
    dosyaYaz(ev_.destek() / "dizin.surum", surum);
    auto yeniden = kutuphane();
    yeniden->tara();
    EXPECT_EQ(canlilar(*yeniden)[0].aile, "DejaVu Sans") << "version " << surum;
    EXPECT_EQ(canlilar(*yeniden)[0].id, 0);
    EXPECT_EQ(dosyaOku(ev_.destek() / "dizin.surum"), std::to_string(Kutuphane::DIZIN_SURUM));
  }
}

TEST_F(Tarama, IdsSurviveRereadsRenamesAndReturns) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  fs::copy_file(serif_, fontlar_ / "B.ttf");
  auto k = kutuphane();
  k->tara();
  const auto ilk = *k->anlik().yuzler;
  k->tara();
  EXPECT_EQ(*k->anlik().yuzler, ilk) << "a rescan with nothing changed changes nothing";

  // A new time alone fails the reuse check, so the file is read again; its key is unchanged and it
  // keeps id 0.
  fs::last_write_time(fontlar_ / "A.ttf", fs::last_write_time(fontlar_ / "A.ttf") + std::chrono::seconds(5));
  k->tara();
  EXPECT_EQ(idOf(*k, fontlar_ / "A.ttf"), 0);
  EXPECT_NE(k->yuz(0)->zaman, ilk[0].zaman);

  // The path is part of the key, so a rename counts as one file gone and one new: B.ttf stays as
  // tombstone 1 and C.ttf is appended as 2.
  fs::rename(fontlar_ / "B.ttf", fontlar_ / "C.ttf");
  k->tara();
  ASSERT_EQ(k->anlik().yuzler->size(), 3u);
  EXPECT_TRUE(k->yuz(1)->olu());
  EXPECT_EQ(k->yuz(1)->yol, (fontlar_ / "B.ttf").string());
  EXPECT_EQ(k->yuz(2)->yol, (fontlar_ / "C.ttf").string());

  fs::rename(fontlar_ / "C.ttf", ev_.kok() / "C.ttf");
  k->tara();
  EXPECT_TRUE(k->yuz(2)->olu());
  // The old path brings back the old key, which matches tombstone 2. The merge puts the freshly
  // read record in its place, and with it the deletion mark is gone.
  fs::rename(ev_.kok() / "C.ttf", fontlar_ / "C.ttf");
  k->tara();
  ASSERT_EQ(k->anlik().yuzler->size(), 3u) << "a returning file takes back its slot";
  EXPECT_FALSE(k->yuz(2)->olu());
  EXPECT_FALSE(k->yuz(2)->silindi.has_value());
}

TEST_F(Tarama, UnreachableFolderKeepsItsFacesAndRemovedFolderLosesThem) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  auto k = kutuphane();
  k->tara();
  const std::string a = (fontlar_ / "A.ttf").string();
  dosyaYaz(ev_.destek() / "etkin.json",
           R"({"0":{"yontem":"kayit","yol":")" + a + R"(","kaynak":")" + a + R"("}})");
  // With its root missing the folder counts as unreachable, so the merge keeps face 0 as it was,
  // and the entry still finds a live face at its id.
  fs::rename(fontlar_, ev_.kok() / "takili-degil");
  k = kutuphane();
  k->tara();
  EXPECT_FALSE(k->yuz(0)->olu());
  EXPECT_EQ(k->etkinIdler(), std::vector<std::int64_t>{0});
  EXPECT_EQ(k->anlik().ulasilamayan, std::set<std::string>{fontlar_.string()});

  // The files are back before the folder leaves the settings, so only the removal from the list
  // can turn face 0 into a tombstone.
  fs::rename(ev_.kok() / "takili-degil", fontlar_);
  k->ayarDegistir([](Ayarlar& ayar) { ayar.klasorler.clear(); });
  k->tara();
  EXPECT_TRUE(k->yuz(0)->olu());
  EXPECT_TRUE(k->etkinIdler().empty()) << "an entry whose file has no live face goes";
  EXPECT_EQ(dosyaOku(ev_.destek() / "etkin.json"), "{}");
}

// A network share or a disk of /etc/fstab that is unmounted leaves its mount
// point behind as an empty folder; the library folder may be the mount point
// itself or a folder on the share that also exists, hidden, beneath it.
TEST_F(Tarama, FolderOfAnUnmountedFileSystemIsUnreachableLikeAnEjectedDisk) {
  for (const char* altKlasor : {"", "Fontlar"}) {
    SCOPED_TRACE(altKlasor);
    GeciciEv ev;
    const fs::path disk = ev.klasor("Ag Diski");
    const fs::path klasor = disk / altKlasor;
    // Made before the mount, this folder lies hidden beneath it and shows again after the unmount.
    // The same call after the mount makes the folder on the mounted file system.
    fs::create_directories(klasor);
    platform::TestTmpfs tmpfs(disk);
    if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.error();
    fs::create_directories(klasor);
    fs::copy_file(sans_, klasor / "A.ttf");
    const std::string a = (klasor / "A.ttf").string();
    auto kur = [&] {
      auto k = std::make_unique<Kutuphane>(ev.yerler());
      k->ayarDegistir([&](Ayarlar& ayar) { ayar.klasorler = {klasor.string()}; });
      return k;
    };
    // This scan also stores the folder's mount point. Later scans carry that value over while the
    // folder is unreachable.
    kur()->tara();
    dosyaYaz(ev.destek() / "etkin.json",
             R"({"0":{"yontem":"kayit","yol":")" + a + R"(","kaynak":")" + a + R"("}})");

    ASSERT_TRUE(tmpfs.unmount());
    ASSERT_TRUE(fs::exists(klasor)) << "the folder beneath the mount point";
    auto k = kur();  // as after a restart
    EXPECT_EQ(k->anlik().ulasilamayan, std::set<std::string>{klasor.string()});
    k->tara();
    EXPECT_FALSE(k->yuz(0)->olu());
    EXPECT_EQ(k->etkinIdler(), std::vector<std::int64_t>{0});

    // The file system comes back with its files.
    ASSERT_TRUE(tmpfs.mount());
    // A tmpfs loses its content when unmounted, so folder and font are made anew. The path is the
    // same, so the face takes slot 0 again and the index stays at one face.
    fs::create_directories(klasor);
    fs::copy_file(sans_, klasor / "A.ttf");
    k->tara();
    EXPECT_TRUE(k->anlik().ulasilamayan.empty());
    ASSERT_EQ(k->anlik().yuzler->size(), 1u);
    EXPECT_FALSE(k->yuz(0)->olu());
    EXPECT_EQ(k->etkinIdler(), std::vector<std::int64_t>{0});

    // Emptied while mounted: the faces are gone for real.
    fs::remove(klasor / "A.ttf");
    // The file system is still mounted, so the missing file counts as deleted: face 0 becomes a
    // tombstone and its entry is dropped.
    k->tara();
    EXPECT_TRUE(k->yuz(0)->olu());
    EXPECT_TRUE(k->etkinIdler().empty());
  }
}

// The counterpart to the unmounted disk: being empty does not by itself make a folder unreachable.
TEST_F(Tarama, EmptiedPlainFolderLosesItsFaces) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  auto k = kutuphane();
  k->tara();
  fs::remove(fontlar_ / "A.ttf");
  k = kutuphane();
  k->tara();
  EXPECT_TRUE(k->anlik().ulasilamayan.empty());
  EXPECT_TRUE(k->yuz(0)->olu());
}

TEST_F(Tarama, NamedPipeIsUnreadableAndHoldsNoScan) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  // Opening a pipe for reading normally blocks until a writer comes, which would hold up the scan.
  // The .ttf name gets it past the extension check, so it must be turned down without being
  // opened.
  platform::TestFifo boru(fontlar_ / "boru.ttf");
  ASSERT_TRUE(boru.made());
  auto k = kutuphane();
  k->tara();
  EXPECT_EQ(canlilar(*k).size(), 1u);
  EXPECT_EQ(k->okunamayanlar(), std::vector<std::string>{boru.path().string()});
  EXPECT_FALSE(boru.openedForReading());
}

TEST_F(Tarama, ActiveEntriesFollowTheirFiles) {
  fs::copy_file(sans_, fontlar_ / "A.ttf");
  fs::copy_file(serif_, fontlar_ / "B.ttf");
  kutuphane()->tara();
  const std::string a = (fontlar_ / "A.ttf").string(), b = (fontlar_ / "B.ttf").string();
  // 0: source is B, so it moves to B's face; 1: no source, stays whatever
  // file face 1 has; 9: out of range, follows its file A; 5: file unknown.
  dosyaYaz(ev_.destek() / "etkin.json",
           R"({"0":{"yontem":"kayit","yol":")" + b + R"(","kaynak":")" + b + R"("},)"
           R"("1":{"yontem":"kopya","yol":"/kopya.ttf"},)"
           R"("9":{"yontem":"kayit","yol":")" + a + R"("},)"
           R"("5":{"yontem":"kayit","yol":"/nerede.ttf","kaynak":"/nerede.ttf"}})");
  auto k = kutuphane();
  k->tara();
  auto etkin = *k->anlik().etkin;
  // Entry 0 moves to id 1, where entry 1 stays and replaces it; entry 9 lands on id 0 and entry 5
  // is dropped. Four stored entries thus become two.
  ASSERT_EQ(etkin.size(), 2u);
  EXPECT_EQ(etkin.at(0).yol, a);
  EXPECT_EQ(etkin.at(1).yol, "/kopya.ttf");
  EXPECT_EQ(etkinHaritasiOku(dosyaOku(ev_.destek() / "etkin.json")), etkin);
}

TEST_F(Tarama, ProgressComesEveryFiftyFilesAndAtTheEnd) {
  struct Durum {
    int dosya;
    std::multiset<std::int64_t> beklenen;
  };
  // The count is reported when it divides by 50 or equals the total. At 100 both hold but one call
  // is made, 120 adds a last call of its own, and with no files there is none.
  const Durum durumlar[] = {{0, {}}, {100, {50, 100}}, {120, {50, 100, 120}}};
  for (const Durum& d : durumlar) {
    GeciciEv ev;
    auto klasor = ev.klasor("F");
    for (int i = 0; i < d.dosya; ++i) {
      // Only links to folders are skipped by the walk; links to files are read. Each link has its
      // own path and so its own key, which makes one font file count as many faces.
      fs::create_symlink(sans_, klasor / ("f" + std::to_string(i) + ".ttf"));
    }
    Kutuphane k(ev.yerler());
    k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor.string()}; });
    std::mutex m;
    std::multiset<std::int64_t> gelen;
    k.tara([&](std::int64_t bitti, std::int64_t toplam) {
      // The callback runs on the scan's worker threads, outside the lock of its counter, so calls
      // may overlap or come out of order. Hence the lock here and a multiset, which ignores order
      // but still shows a repeated value.
      std::lock_guard l(m);
      EXPECT_EQ(toplam, d.dosya);
      gelen.insert(bitti);
    });
    EXPECT_EQ(gelen, d.beklenen) << d.dosya << " files";
    EXPECT_EQ(canlilar(k).size(), static_cast<std::size_t>(d.dosya));
  }
}

TEST(IcIceMi, ComparesRealPathsWithATrailingSlash) {
  GeciciEv ev;
  auto fonts = ev.klasor("Fonts");
  ev.klasor("Fonts/Serif");
  ev.klasor("FontsExtra");
  fs::create_directory_symlink(fonts / "Serif", ev.kok() / "kisayol");
  Kutuphane k(ev.yerler());
  // The answer is the entry as spelled in the settings, not its real path, so the trailing slash
  // must come back too.
  const std::string listede = fonts.string() + "/";  // spelled as the user added it
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {listede}; });
  EXPECT_EQ(k.icIceMi((fonts / "Serif").string()), listede);
  EXPECT_EQ(k.icIceMi(fonts.string()), listede);
  EXPECT_EQ(k.icIceMi(ev.kok().string()), listede) << "a folder holding a library folder";
  EXPECT_EQ(k.icIceMi((ev.kok() / "kisayol").string()), listede);
  EXPECT_EQ(k.icIceMi((ev.kok() / "FontsExtra").string()), std::nullopt);
}

}  // namespace
}  // namespace glifora

namespace glifora {
namespace {

TEST(TaramaYaziSorusu, ItalicScriptLookTakesItsFamilysClass) {
  GeciciEv ev;
  auto aileyle = ev.klasor("Aileyle"), yalniz = ev.klasor("Yalniz");
  fs::copy_file(test::testVerisi("fonts/tam.ttf"), aileyle / "tam.ttf");
  fs::copy_file(test::testVerisi("fonts/tam-italik.ttf"), aileyle / "tam-italik.ttf");
  fs::copy_file(test::testVerisi("fonts/tam-italik.ttf"), yalniz / "tam-italik.ttf");
  // Reading the file alone leaves its class open as "yazi?". The scan settles it once all files
  // are read, since the rest of the family decides.
  ASSERT_EQ(Kutuphane::oku((yalniz / "tam-italik.ttf").string(), yalniz.string(), {}, 0, 0)
                .at(0).tur, "yazi?");

  Kutuphane k(ev.yerler());
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {aileyle.string(), yalniz.string()}; });
  k.tara();
  auto yuzler = *k.anlik().yuzler;
  // Folders are walked in the order of the settings, so ids 0 and 1 belong to the first folder and
  // id 2 to the lone italic.
  ASSERT_EQ(yuzler.size(), 3u);
  // Walk order is by name: tam-italik.ttf, then tam.ttf.
  EXPECT_EQ(yuzler[0].tur, yuzler[1].tur) << "one class per family";
  EXPECT_NE(yuzler[0].tur, "yazi?");
  EXPECT_EQ(yuzler[2].tur, "yazi") << "a family of one italic stays script";
}

}  // namespace
}  // namespace glifora
