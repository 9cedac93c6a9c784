#include "embedding/ag_onbellek.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "library/test_ev.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

// Only the first float varies, so one number tells two test vectors apart.
AgOnbellek::Vektor vektor(float ilk) {
  AgOnbellek::Vektor v(AgOnbellek::BOYUT, 0.25f);
  v[0] = ilk;
  return v;
}

std::string dosyaOku(const fs::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void dosyaYaz(const fs::path& yol, std::string_view icerik) {
  std::ofstream(yol, std::ios::binary) << icerik;
}

TEST(AgOnbellek, WritesWhatItReadsBackAndTheSecondVectorOfAKeyWins) {
  test::GeciciEv ev;
  const fs::path yol = ev.klasor("destek") / "agvektor.bin";
  AgOnbellek o(yol);
  o.koy("gf|12|Roboto|400", vektor(1));
  o.koy("gf|12|Roboto|400", vektor(2));
  o.koy("/f/ş.ttf|Ş-Regular|120", vektor(-3.5f));
  o.kaydet();
  EXPECT_FALSE(o.degisti());

  AgOnbellek geri(yol);
  ASSERT_EQ(geri.v().size(), 2u);
  EXPECT_EQ(*geri.bul("gf|12|Roboto|400"), vektor(2));
  EXPECT_EQ(*geri.bul("/f/ş.ttf|Ş-Regular|120"), vektor(-3.5f));
  // 8 header bytes, per entry a 4-byte key length and 128 * 4 = 512 vector bytes, then the keys:
  // 16 bytes for the first, while the second is counted in UTF-8 bytes, where ş and Ş take two
  // each.
  EXPECT_EQ(dosyaOku(yol).size(), 8u + 2 * (4 + 512) + 16 + std::string("/f/ş.ttf|Ş-Regular|120").size());
}

TEST(AgOnbellek, DamagedFilesKeepWhatCanBeRead) {
  AgOnbellek tam = AgOnbellek::baytlardan("");
  tam.koy("a", vektor(1));
  tam.koy("b", vektor(2));
  const std::string iki = tam.baytlar();
  std::string kotuAnahtar = iki;
  kotuAnahtar[12] = '\xFF';  // the first entry's one-byte key

  struct Durum {
    const char* ad;
    std::string baytlar;
    std::size_t kalan;
  };
  // An entry with a one-byte key takes 4 + 1 + 512 = 517 bytes, so the two make 1042 with the
  // header. Cutting 7 spoils only the second vector; keeping 527 leaves 2 of the 4 bytes of the
  // second key length.
  const Durum durumlar[] = {
      {"empty", "", 0},
      {"8 bytes, no entries", std::string("1GAF\0\0\0\0", 8), 0},
      {"another magic", "XGAF" + iki.substr(4), 0},
      {"cut inside the last vector", iki.substr(0, iki.size() - 7), 1},
      {"cut inside a key length", iki.substr(0, 8 + 4 + 1 + 512 + 2), 1},
      {"count larger than the entries", iki.substr(0, 4) + std::string("\x09\0\0\0", 4) + iki.substr(8), 2},
      {"invalid key bytes", kotuAnahtar, 2},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const AgOnbellek o = AgOnbellek::baytlardan(d.baytlar);
    EXPECT_EQ(o.v().size(), d.kalan);
    EXPECT_FALSE(o.degisti());
  }
  // 0xFF is not valid UTF-8, so the entry is found under U+FFFD, the replacement character.
  EXPECT_NE(AgOnbellek::baytlardan(kotuAnahtar).bul("\xEF\xBF\xBD"), nullptr);
}

TEST(AgOnbellek, AForeignFileIsReplacedOnTheNextWriteAndAnUnchangedCacheWritesNothing) {
  test::GeciciEv ev;
  const fs::path yol = ev.klasor("destek") / "agvektor.bin";
  dosyaYaz(yol, "not a cache at all");
  AgOnbellek o(yol);
  EXPECT_TRUE(o.v().empty());
  // Nothing was put in, so kaydet returns before writing.
  o.kaydet();
  EXPECT_EQ(dosyaOku(yol), "not a cache at all");

  o.koy("a", vektor(1));
  o.koy("b", vektor(2));
  const std::set<std::string> tut = {"b"};
  o.kaydet(&tut);
  AgOnbellek geri(yol);
  EXPECT_EQ(geri.v().size(), 1u);
  EXPECT_NE(geri.bul("b"), nullptr);
}

// Two processes filling the cache at once (the window and the command line):
// each write keeps what the other stored since, and `tut` still drops what
// the writer no longer wants.
TEST(AgOnbellek, AWriteKeepsWhatAnotherProcessStoredSince) {
  test::GeciciEv ev;
  const fs::path yol = ev.klasor("destek") / "agvektor.bin";
  AgOnbellek pencere(yol), komut(yol);
  komut.koy("b", vektor(2));
  komut.kaydet();
  pencere.koy("a", vektor(1));
  pencere.kaydet();
  AgOnbellek okunan(yol);
  EXPECT_EQ(okunan.v().size(), 2u);
  ASSERT_TRUE(okunan.bul("b"));
  EXPECT_EQ(okunan.bul("b")->front(), 2);

  komut.koy("c", vektor(3));
  const std::set<std::string> tut = {"a", "c"};
  komut.kaydet(&tut);
  EXPECT_EQ(AgOnbellek(yol).v().size(), 2u);
  EXPECT_FALSE(AgOnbellek(yol).bul("b"));
}

TEST(AgOnbellek, AFaceKeyFollowsTheFileSizeNotItsTime) {
  test::GeciciEv ev;
  const fs::path font = ev.klasor("fontlar") / "A.ttf";
  dosyaYaz(font, "0123456789");
  Yuz yuz;
  yuz.yol = font.string();
  yuz.ps = "A-Regular";
  const std::string once = AgOnbellek::anahtar(yuz);
  EXPECT_EQ(once, font.string() + "|A-Regular|10");

  fs::last_write_time(font, fs::last_write_time(font) + std::chrono::hours(1));
  EXPECT_EQ(AgOnbellek::anahtar(yuz), once);
  // Eleven bytes instead of ten change the size part of the key.
  dosyaYaz(font, "01234567890");
  EXPECT_NE(AgOnbellek::anahtar(yuz), once);
  fs::remove(font);
  EXPECT_EQ(AgOnbellek::anahtar(yuz), font.string() + "|A-Regular|0");
}

// The variable is unset first, as it may be set outside the test, and again at the end so that it
// does not reach later tests in the process.
TEST(AgOnbellek, TheLocationComesFromTheEnvironmentWhenSet) {
  ::unsetenv("FONTAG_ONBELLEK");
  EXPECT_EQ(AgOnbellek::varsayilanYer("/destek"), fs::path("/destek/agvektor.bin"));
  ::setenv("FONTAG_ONBELLEK", "/baska/yer.bin", 1);
  EXPECT_EQ(AgOnbellek::varsayilanYer("/destek"), fs::path("/baska/yer.bin"));
  ::unsetenv("FONTAG_ONBELLEK");
}

}  // namespace
}  // namespace glifora
