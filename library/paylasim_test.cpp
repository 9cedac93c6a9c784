// Several processes on one support folder. Each Kutuphane object opens the
// lock file on its own, so two objects of this process exclude each other
// exactly as two processes do; the session links and fontconfig are real.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <thread>
#include <utility>

#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/session_fonts.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using test::dosyaOku;

std::set<std::string> fcListDosyalari() {
  std::set<std::string> dosyalar;
  if (FILE* p = ::popen("fc-list -f '%{file}\\n' 2>/dev/null", "r")) {
    char satir[4096];
    while (std::fgets(satir, sizeof satir, p)) {
      std::string s(satir);
      if (!s.empty() && s.back() == '\n') s.pop_back();
      dosyalar.insert(s);
    }
    ::pclose(p);
  }
  return dosyalar;
}

class Paylasim : public ::testing::Test {
 protected:
  void SetUp() override {
    klasor_ = oturum_.klasor("Kutuphane");
    for (const char* d : {"tam.ttf", "eksik-gi.ttf", "kubik.otf", "adlar.ttf"}) {
      fs::copy_file(test::testVerisi(std::string("fonts/") + d), klasor_ / d);
    }
    Kutuphane k(oturum_.yerler());
    k.ayarDegistir([&](Ayarlar& a) { a.klasorler = {klasor_.string()}; });
    k.tara();
    ASSERT_EQ(k.anlik().yuzler->size(), 4u);
  }

  std::unique_ptr<Kutuphane> yeni() { return std::make_unique<Kutuphane>(oturum_.yerler()); }

  // The id of the face of a file of the library folder.
  std::int64_t id(const std::string& dosya) {
    const auto yuzler = yeni()->anlik().yuzler;
    for (const Yuz& y : *yuzler) {
      if (y.yol == (klasor_ / dosya).string()) return y.id;
    }
    return -1;
  }

  std::set<std::int64_t> kayitliIdler() {
    std::set<std::int64_t> idler;
    const auto etkin = etkinHaritasiOku(dosyaOku(oturum_.destek() / "etkin.json"));
    for (const auto& [id, e] : etkin.value_or(EtkinHaritasi{})) idler.insert(id);
    return idler;
  }

  // The library files that session links point to, and those that a new
  // fc-list process sees from the library folder.
  std::set<std::string> bagliDosyalar() {
    auto v = platform::registeredSessionFonts();
    return {v.begin(), v.end()};
  }
  std::set<std::string> gorunenDosyalar() {
    std::set<std::string> s;
    for (const std::string& d : fcListDosyalari()) {
      if (d.starts_with(platform::sessionFontFolder())) s.insert(fs::canonical(d).string());
    }
    return s;
  }
  std::set<std::string> dosyalari(const std::set<std::int64_t>& idler) {
    std::set<std::string> s;
    auto yuzler = yeni()->anlik().yuzler;
    for (std::int64_t id : idler) s.insert(fs::canonical((*yuzler)[id].yol).string());
    return s;
  }

  test::GeciciOturum oturum_;
  fs::path klasor_;
};

// The window and the command line, each with its own view of the library:
// a change made by one is never written over by the other's stale copy.
TEST_F(Paylasim, AChangeStartsFromWhatAnotherProcessStored) {
  auto pencere = yeni();
  auto komut = yeni();
  EXPECT_EQ(komut->ac({0, 1}).acilan, (std::vector<std::int64_t>{0, 1}));
  pencere->ac({2});
  EXPECT_EQ(kayitliIdler(), (std::set<std::int64_t>{0, 1, 2}));

  // The command line turns everything off, counting what was stored, not
  // what it last saw itself.
  EXPECT_EQ(komut->kapat(), (std::vector<std::int64_t>{0, 1, 2}));
  pencere->ac({3});
  EXPECT_EQ(kayitliIdler(), std::set<std::int64_t>{3});
  EXPECT_EQ(pencere->etkinIdler(), std::vector<std::int64_t>{3});
  EXPECT_EQ(bagliDosyalar(), dosyalari({3}));
  EXPECT_EQ(gorunenDosyalar(), dosyalari({3}));

  // Settings: each keeps the other's change.
  komut->ayarDegistir([](Ayarlar& a) { a.yildiz.push_back("Komut"); });
  pencere->ayarDegistir([](Ayarlar& a) { a.yildiz.push_back("Pencere"); });
  EXPECT_EQ(yeni()->ayarAnlik().yildiz, (std::vector<std::string>{"Komut", "Pencere"}));
}

// A process that died between linking a file and storing the set (or the
// reverse) leaves them apart; the next change brings them together.
TEST_F(Paylasim, TheNextChangeMendsLinksThatDisagreeWithTheStoredSet) {
  ASSERT_EQ(yeni()->ac({id("tam.ttf")}).acilan, std::vector<std::int64_t>{id("tam.ttf")});
  const std::string yetim = (klasor_ / "kubik.otf").string();
  ASSERT_EQ(platform::registerSessionFont(yetim), platform::RegisterResult::registered);
  ASSERT_TRUE(platform::unregisterSessionFont((klasor_ / "tam.ttf").string()));

  yeni()->ac({id("eksik-gi.ttf")});
  const std::set<std::int64_t> idler = kayitliIdler();
  EXPECT_EQ(idler, (std::set<std::int64_t>{id("tam.ttf"), id("eksik-gi.ttf")}));
  EXPECT_EQ(bagliDosyalar(), dosyalari(idler));
  EXPECT_EQ(gorunenDosyalar(), dosyalari(idler));
}

// A window learns of other processes' changes and tells what kind they
// were; its own writes never count.
TEST_F(Paylasim, FollowingOtherProcessesReportsWhatTheyChanged) {
  auto pencere = yeni();
  EXPECT_EQ(pencere->disaridanYenile(), 0u);
  pencere->ac({0});
  pencere->ayarDegistir([](Ayarlar& a) { a.arayuz["x"] = "1"; });
  EXPECT_EQ(pencere->disaridanYenile(), 0u);

  yeni()->ac({1});
  EXPECT_EQ(pencere->disaridanYenile(), Kutuphane::ETKIN | Kutuphane::SON);
  EXPECT_EQ(pencere->etkinIdler(), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(pencere->disaridanYenile(), 0u);

  yeni()->tara();
  yeni()->ayarDegistir([](Ayarlar& a) { a.dil = "en"; });
  const unsigned degisen = pencere->disaridanYenile();
  EXPECT_EQ(degisen & (Kutuphane::DIZIN | Kutuphane::AYAR | Kutuphane::SON),
            Kutuphane::DIZIN | Kutuphane::AYAR);
  EXPECT_EQ(pencere->ayarAnlik().dil, "en");

  // Read in by a change of the window's own, still told once afterwards.
  yeni()->kapat(std::vector<std::int64_t>{1});
  pencere->ayarDegistir([](Ayarlar& a) { a.arayuz["x"] = "2"; });
  EXPECT_EQ(pencere->etkinIdler(), std::vector<std::int64_t>{0});
  EXPECT_EQ(pencere->disaridanYenile(), Kutuphane::ETKIN);
}

// Many writers at once, each with its own object: no change is lost.
TEST_F(Paylasim, ConcurrentWritersLoseNothing) {
  constexpr int YAZAR = 6, DEGISIKLIK = 15;
  std::vector<std::thread> yazarlar;
  for (int y = 0; y < YAZAR; ++y) {
    yazarlar.emplace_back([&, y] {
      auto k = yeni();
      for (int i = 0; i < DEGISIKLIK; ++i) {
        k->ayarDegistir([&](Ayarlar& a) { a.yildiz.push_back(std::to_string(y * 100 + i)); });
      }
    });
  }
  for (auto& t : yazarlar) t.join();
  const auto yildiz = yeni()->ayarAnlik().yildiz;
  EXPECT_EQ(yildiz.size(), static_cast<std::size_t>(YAZAR * DEGISIKLIK));
  EXPECT_EQ(std::set<std::string>(yildiz.begin(), yildiz.end()).size(), yildiz.size());
}

// A scan that finishes after another process stored a newer index merges
// into that index: ids another process handed out stay.
TEST_F(Paylasim, AScanMergesIntoTheIndexAnotherProcessStored) {
  auto eski = yeni();
  fs::copy_file(test::testVerisi("fonts/tam-italik.ttf"), klasor_ / "tam-italik.ttf");
  auto diger = yeni();
  diger->tara();
  const std::vector<Yuz> digerinki = *diger->anlik().yuzler;
  ASSERT_EQ(digerinki.size(), 5u);
  fs::remove(klasor_ / "adlar.ttf");
  eski->tara();
  const auto yuzler = *eski->anlik().yuzler;
  ASSERT_EQ(yuzler.size(), 5u);
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    EXPECT_EQ(yuzler[i].yol, digerinki[i].yol);
    EXPECT_EQ(yuzler[i].olu(), yuzler[i].yol == (klasor_ / "adlar.ttf").string());
  }
}

// Another process adds a folder and scans it, or removes one, while a scan
// reads its files: the scan keeps the other's faces and active entries as
// stored, and brings back no face of a removed folder.
TEST_F(Paylasim, AScanKeepsTheFoldersAnotherProcessChangedMeanwhile) {
  const fs::path ikinci = oturum_.klasor("Ikinci");
  fs::copy_file(test::testVerisi("fonts/tam-italik.ttf"), ikinci / "tam-italik.ttf");
  auto taraBuArada = [&](const std::function<void()>& diger) {
    auto tarayan = yeni();
    bool oldu = false;
    tarayan->tara([&](std::int64_t yapilan, std::int64_t toplam) {
      if (yapilan != toplam || std::exchange(oldu, true)) return;
      std::thread(diger).join();
    });
    ASSERT_TRUE(oldu);
  };
  auto ikincidekiler = [&] {
    std::vector<Yuz> s;
    const auto yuzler = yeni()->anlik().yuzler;
    for (const Yuz& y : *yuzler) {
      if (y.kok == ikinci.string()) s.push_back(y);
    }
    return s;
  };

  std::int64_t italik = -1;
  taraBuArada([&] {
    auto komut = yeni();
    komut->ayarDegistir([&](Ayarlar& a) { a.klasorler.push_back(ikinci.string()); });
    komut->tara();
    italik = komut->anlik().yuzler->back().id;
    ASSERT_EQ(komut->ac({italik}).acilan, std::vector<std::int64_t>{italik});
  });
  ASSERT_EQ(ikincidekiler().size(), 1u);
  EXPECT_FALSE(ikincidekiler().front().olu());
  EXPECT_TRUE(kayitliIdler().count(italik));
  EXPECT_EQ(bagliDosyalar(), dosyalari(kayitliIdler()));
  EXPECT_EQ(baglamaHaritasiOku(dosyaOku(oturum_.destek() / "baglama.json"))
                .value()
                .count(ikinci.string()),
            1u);

  taraBuArada([&] {
    auto komut = yeni();
    komut->kapat(std::vector<std::int64_t>{italik});
    komut->ayarDegistir([&](Ayarlar& a) { std::erase(a.klasorler, ikinci.string()); });
  });
  ASSERT_EQ(ikincidekiler().size(), 1u);
  EXPECT_TRUE(ikincidekiler().front().olu());
  EXPECT_EQ(baglamaHaritasiOku(dosyaOku(oturum_.destek() / "baglama.json"))
                .value()
                .count(ikinci.string()),
            0u);
}

}  // namespace
}  // namespace glifora
