/*
 * Checks how the library manager loads, changes and writes back its stored files, without reading
 * a real font. Each test makes a temporary home, often puts hand-written JSON files in the support
 * folder first, then builds a manager over it and looks at the result through snapshots, lookups
 * or the files on disk. Files must be in place before the manager is built, because it loads them
 * in its constructor. A second manager over the same places shows what really reached the disk.
 */
#include "library/kutuphane.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "library/test_ev.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using test::dosyaOku;
using test::dosyaYaz;
using test::GeciciEv;

// Makes an index record whose path need not exist, since these tests only store and look up
// records. Ids passed in match positions in the list; `olu` fills `silindi`, which turns the
// record into a tombstone.
Yuz yuz(std::int64_t id, std::string ps, std::string tamAd, bool olu = false) {
  Yuz y{id, "/F", "", "Aile", "Regular", std::move(ps), std::move(tamAd), "/F/" + std::to_string(id) + ".otf",
        "tam", "", "sans", false, 1, 2, std::nullopt};
  if (olu) y.silindi = true;
  return y;
}

// Names come in directory order, which is unspecified, so callers check the count before using an
// entry.
std::vector<std::string> bozukKopyalar(const fs::path& klasor, const std::string& ad) {
  std::vector<std::string> adlar;
  for (const auto& g : fs::directory_iterator(klasor)) {
    std::string s = g.path().filename().string();
    if (s.starts_with(ad + ".bozuk-")) adlar.push_back(s);
  }
  return adlar;
}

TEST(Kutuphane, FirstStartMakesTheSupportFolderWithDefaults) {
  GeciciEv ev;
  Kutuphane k(ev.yerler());
  EXPECT_TRUE(fs::is_directory(ev.destek()));
  EXPECT_EQ(k.ayarAnlik(), Ayarlar{});
  auto a = k.anlik();
  EXPECT_TRUE(a.yuzler->empty());
  EXPECT_TRUE(a.etkin->empty());
  EXPECT_EQ(a.surum, 1);
}

TEST(Kutuphane, TakesOverTheOlderFolderOnce) {
  GeciciEv ev;
  auto eski = ev.yerler().eski;
  Ayarlar ayar;
  ayar.yontem = "kopya";
  dosyaYaz(eski / "ayarlar.json", ayarlarMetni(ayar));
  dosyaYaz(eski / "dizin.json", dizinMetni({yuz(0, "A-Regular", "A")}));
  dosyaYaz(eski / "etkin.json", R"({"0":{"yontem":"kayit","yol":"/F/0.otf"}})");
  {
    // The inner block ends this manager before the next one is built, so the later check depends
    // on what was stored, not on memory.
    Kutuphane k(ev.yerler());
    EXPECT_EQ(k.ayarAnlik().yontem, "kopya");
    EXPECT_EQ(k.anlik().yuzler->size(), 1u);
    EXPECT_EQ(k.etkinIdler(), std::vector<std::int64_t>{0});
  }
  // The takeover leaves the older folder's files where they were.
  EXPECT_TRUE(fs::exists(eski / "dizin.json"));
  // Once ours exists the old folder is never read again.
  dosyaYaz(eski / "ayarlar.json", "{}");
  // The older settings no longer name a method, so "kopya" can only come from the support folder's
  // own copy.
  Kutuphane k(ev.yerler());
  EXPECT_EQ(k.ayarAnlik().yontem, "kopya");
}

TEST(Kutuphane, DamagedFilesAreSetAsideAndDefaultsStand) {
  GeciciEv ev;
  fs::create_directories(ev.destek());
  dosyaYaz(ev.destek() / "ayarlar.json", "{\"yontem\":");
  // The first record is whole and the second has only an id: one bad record rejects the entire
  // index, so no face is loaded.
  std::string dizin = "[" + yuzJson(yuz(0, "A", "A")).dump() + ",{\"id\":1}]";
  dosyaYaz(ev.destek() / "dizin.json", dizin);
  // Valid JSON, but the entry has no "yontem". It is dropped and, unlike the other two files, no
  // copy is set aside.
  dosyaYaz(ev.destek() / "etkin.json", R"({"0":{"yol":"/x"}})");

  Kutuphane k(ev.yerler());
  EXPECT_EQ(k.ayarAnlik(), Ayarlar{});
  EXPECT_TRUE(k.anlik().yuzler->empty());
  EXPECT_TRUE(k.etkinIdler().empty());

  auto ayarKopyalari = bozukKopyalar(ev.destek(), "ayarlar.json");
  auto dizinKopyalari = bozukKopyalar(ev.destek(), "dizin.json");
  ASSERT_EQ(ayarKopyalari.size(), 1u);
  ASSERT_EQ(dizinKopyalari.size(), 1u);
  EXPECT_TRUE(bozukKopyalar(ev.destek(), "etkin.json").empty());
  EXPECT_TRUE(std::regex_match(dizinKopyalari[0], std::regex(R"(dizin\.json\.bozuk-\d{8}-\d{6})")));
  EXPECT_EQ(dosyaOku(ev.destek() / dizinKopyalari[0]), dizin);
  // The damaged file stays until the next regular write replaces it.
  EXPECT_EQ(dosyaOku(ev.destek() / "dizin.json"), dizin);
  k.ayarDegistir([](Ayarlar& a) { a.dil = "en"; });
  EXPECT_EQ(ayarlarMetniOku(dosyaOku(ev.destek() / "ayarlar.json"))->dil, "en");
}

TEST(Kutuphane, LookupsAndNameIndices) {
  GeciciEv ev;
  fs::create_directories(ev.destek());
  dosyaYaz(ev.destek() / "dizin.json",
           dizinMetni({yuz(0, "Foo-Bold", "Foo Bold"), yuz(1, "Kırmızı-Sans", "İstanbul Pro"),
                       yuz(2, "Gone-Regular", "Gone", true)}));
  Kutuphane k(ev.yerler());
  EXPECT_FALSE(k.yuz(-1));
  EXPECT_FALSE(k.yuz(3));
  ASSERT_TRUE(k.yuz(2));
  EXPECT_TRUE(k.yuz(2)->olu());

  EXPECT_EQ(k.adIle("foo-bold"), std::vector<std::int64_t>{0});
  EXPECT_EQ(k.adIle("foo bold"), std::vector<std::int64_t>{0});
  // "Foo-Bold" and "Foo Bold" both reduce to "foobold", so face 0 is listed once for each name.
  EXPECT_EQ(k.gevsekIle("foobold"), (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(k.adIle("kırmızı-sans"), std::vector<std::int64_t>{1});
  // Without a locale, "İ" lower-cases to "i" followed by the combining dot U+0307, not to a plain
  // "i".
  EXPECT_EQ(k.adIle("i\u0307stanbul pro"), std::vector<std::int64_t>{1});
  // The loose key drops each "ı" and the hyphen: "Kırmızı-Sans" becomes "krmzsans".
  EXPECT_EQ(k.gevsekIle("krmzsans"), std::vector<std::int64_t>{1});
  EXPECT_TRUE(k.adIle("gone-regular").empty()) << "tombstones are not indexed";
  EXPECT_TRUE(k.gevsekIle("gone").empty());

  // Names looked up after another process stored a new index come from it.
  fs::remove(ev.destek() / "dizin.json");
  dosyaYaz(ev.destek() / "dizin.json", dizinMetni({yuz(0, "Bar-Light", "Bar Light")}));
  EXPECT_NE(k.disaridanYenile() & Kutuphane::DIZIN, 0u);
  EXPECT_TRUE(k.adIle("foo-bold").empty());
  EXPECT_EQ(k.adIle("bar-light"), std::vector<std::int64_t>{0});
  EXPECT_EQ(k.gevsekIle("barlight"), (std::vector<std::int64_t>{0, 0}));
}

TEST(Kutuphane, SnapshotsShareStorageAndStayPutAcrossChanges) {
  GeciciEv ev;
  fs::create_directories(ev.destek());
  dosyaYaz(ev.destek() / "dizin.json", dizinMetni({yuz(0, "A", "A")}));
  Kutuphane k(ev.yerler());
  auto a1 = k.anlik();
  auto a2 = k.anlik();
  EXPECT_EQ(a1.yuzler.get(), a2.yuzler.get()) << "a snapshot must not copy the index";
  k.ayarDegistir([](Ayarlar& a) { a.klasorler.push_back("/nowhere"); });
  k.ulasilamayanlariBul();
  // The earlier snapshot holds its own copy of the set, so the later check cannot alter it.
  EXPECT_TRUE(a1.ulasilamayan.empty());
  EXPECT_EQ(k.anlik().ulasilamayan, std::set<std::string>{"/nowhere"});
}

TEST(Kutuphane, UnreachableFoldersComeAndGo) {
  GeciciEv ev;
  auto disk = ev.kok() / "disk";
  Kutuphane k(ev.yerler());
  // The trailing slash is deliberate: an unreachable folder is reported exactly as the settings
  // spell it. The second folder exists and must not be reported.
  k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {disk.string() + "/", ev.kok().string()}; });
  k.ulasilamayanlariBul();
  EXPECT_EQ(k.anlik().ulasilamayan, std::set<std::string>{disk.string() + "/"});
  fs::create_directory(disk);
  k.ulasilamayanlariBul();
  EXPECT_TRUE(k.anlik().ulasilamayan.empty());
}

TEST(Kutuphane, WritesAreAtomicAndLeaveNoTemporaryFiles) {
  GeciciEv ev;
  Kutuphane k(ev.yerler());
  for (int i = 0; i < 5; ++i) k.ayarDegistir([&](Ayarlar& a) { a.yildiz.push_back(std::to_string(i)); });
  std::vector<std::string> adlar;
  for (const auto& g : fs::directory_iterator(ev.destek())) adlar.push_back(g.path().filename());
  std::sort(adlar.begin(), adlar.end());
  // Beside the settings only the lock file that every writer holds.
  EXPECT_EQ(adlar, (std::vector<std::string>{"ayarlar.json", Kutuphane::KILIT}));
  Kutuphane yeniden(ev.yerler());
  EXPECT_EQ(yeniden.ayarAnlik().yildiz.size(), 5u);
}

}  // namespace
}  // namespace glifora

namespace glifora {
namespace {

TEST(Kutuphane, AFailedWriteKeepsTheStateAndTheNextWriteTriesAgain) {
  test::GeciciEv ev;
  Kutuphane k(ev.yerler());
  // The support folder turns into a file: nothing can be written there.
  fs::remove_all(ev.destek());
  // With a plain file at the folder's path, the settings cannot be written, yet the change must
  // still hold in memory.
  test::dosyaYaz(ev.destek(), "engel");
  k.ayarDegistir([](Ayarlar& a) { a.dil = "tr"; });
  EXPECT_EQ(k.ayarAnlik().dil, "tr");

  fs::remove(ev.destek());
  fs::create_directory(ev.destek());
  // The new folder is empty, and this call changes only the method. Finding "tr" in the file as
  // well shows that a write stores the whole settings, including the change that failed to reach
  // the disk.
  k.ayarDegistir([](Ayarlar& a) { a.yontem = "kopya"; });
  auto kayitli = ayarlarMetniOku(test::dosyaOku(ev.destek() / "ayarlar.json"));
  ASSERT_TRUE(kayitli);
  EXPECT_EQ(kayitli->dil, "tr");
  EXPECT_EQ(kayitli->yontem, "kopya");
}

}  // namespace
}  // namespace glifora
