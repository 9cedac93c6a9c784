#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/kutuphane.hpp"
#include "library/test_ev.hpp"
#include "platform/font_file.hpp"
#include "platform/test_fonts.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using test::GeciciEv;

std::string font(const std::string& ad) { return test::testVerisi("fonts/" + ad).string(); }

// The faces of a fixture read as if it lay directly in its own folder.
std::vector<Yuz> oku(const std::string& ad) {
  std::string yol = font(ad);
  return Kutuphane::oku(yol, fs::path(yol).parent_path().string(), std::nullopt, 1234, 56.5);
}

Yuz tekYuz(const std::string& ad) {
  auto yuzler = oku(ad);
  EXPECT_EQ(yuzler.size(), 1u) << ad;
  return yuzler.empty() ? Yuz{} : yuzler.front();
}

TEST(Oku, Sabitler) {
  EXPECT_EQ(TR_HARFLER, U"çÇğĞıİöÖşŞüÜ");
  for (const char* uzanti : {"otf", "ttf", "ttc", "otc"}) EXPECT_TRUE(UZANTILAR.contains(uzanti));
  for (const char* uzanti : {"dfont", "woff", "woff2", "pfb", "TTF", ""}) {
    EXPECT_FALSE(UZANTILAR.contains(uzanti)) << uzanti;
  }
}

TEST(Oku, BirYuzunKaydi) {
  GeciciEv ev;
  fs::path klasor = ev.klasor("Fontlar");
  fs::copy_file(font("tam.ttf"), klasor / "tam.ttf");
  std::string yol = (klasor / "tam.ttf").string();

  Yuz beklenen;
  beklenen.kok = klasor.string();
  beklenen.grup = "";
  beklenen.aile = "Glifora Tam";
  beklenen.stil = "Regular";
  beklenen.ps = "GliforaTam-Regular";
  beklenen.tamAd = "Glifora Tam";
  beklenen.yol = yol;
  beklenen.tr = "tam";
  beklenen.eksik = "";
  // The class is the classifier's (tested with real faces in tur_test.cpp).
  beklenen.tur = Kutuphane::tur(platform::FontFace::openAll(yol, 1000).at(0), "Glifora Tam");
  beklenen.ttc = false;
  beklenen.boyut = 2048;
  beklenen.zaman = 1700000000.25;
  auto yuzler = Kutuphane::oku(yol, klasor.string(), std::nullopt, 2048, 1700000000.25);
  ASSERT_EQ(yuzler.size(), 1u);
  EXPECT_EQ(yuzler[0], beklenen);
  EXPECT_FALSE(yuzler[0].silindi.has_value());
}

TEST(Oku, OkunamayanDosyaBosListe) {
  for (const char* ad : {"font-degil.ttf", "kesik.ttf", "olmayan.ttf"}) {
    EXPECT_TRUE(oku(ad).empty()) << ad;
  }
}

TEST(Oku, TurkceHarfler) {
  struct Durum {
    const char* dosya;
    const char* tr;
    const char* eksik;
  };
  const Durum durumlar[] = {
      {"tam.ttf", "tam", ""},
      {"eksik-gi.ttf", "kısmi", "ğĞıİ"},
      {"turkcesiz.ttf", "yok", "çÇğĞıİöÖşŞüÜ"},
      // Capitals only: the lower-case letters are not asked for.
      {"buyuk-harf.ttf", "tam", ""},
      // "ş" maps to a glyph without contours, "Ş" to glyph 0.
      {"bos-s.ttf", "kısmi", "şŞ"},
  };
  for (const Durum& d : durumlar) {
    Yuz y = tekYuz(d.dosya);
    EXPECT_EQ(y.tr, d.tr) << d.dosya;
    EXPECT_EQ(y.eksik, d.eksik) << d.dosya;
  }
}

TEST(Oku, AdlarKirpilirVeEksikleriDoldurulur) {
  // Tabs and Unicode space separators go from both ends, inner spaces stay.
  Yuz bosluklu = tekYuz("bosluklu.ttf");
  EXPECT_EQ(bosluklu.aile, "Glifora  Bosluk");
  EXPECT_EQ(bosluklu.stil, "Regular");
  EXPECT_EQ(bosluklu.tamAd, "Glifora  Bosluk");
  EXPECT_EQ(bosluklu.ps, "GliforaBosluk");

  // No names at all: the file name without its extension is the family.
  Yuz adsiz = tekYuz("Deneme Yazı.otf");
  EXPECT_EQ(adsiz.aile, "Deneme Yazı");
  EXPECT_EQ(adsiz.stil, "Regular");
  EXPECT_EQ(adsiz.tamAd, "");
  EXPECT_EQ(adsiz.ps, "DenemeYazi");
  EXPECT_FALSE(adsiz.ttc);

  // The style class sees the font's own (empty) family, not the file name.
  Yuz monoAdli = tekYuz("Adsız Mono.ttf");
  EXPECT_EQ(monoAdli.aile, "Adsız Mono");
  EXPECT_NE(monoAdli.tur, "mono");
}

TEST(Oku, KoleksiyonVeUzanti) {
  auto yuzler = oku("koleksiyon.ttc");
  ASSERT_EQ(yuzler.size(), 4u);
  const char* stiller[] = {"Regular", "Bold", "Italic", "Bold Italic"};
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    EXPECT_EQ(yuzler[i].stil, stiller[i]);
    EXPECT_EQ(yuzler[i].aile, "Glifora Koleksiyon");
    EXPECT_TRUE(yuzler[i].ttc);
    EXPECT_EQ(yuzler[i].tr, "tam");
  }

  // Extensions are compared lower-cased.
  GeciciEv ev;
  fs::path klasor = ev.klasor("Fontlar");
  fs::copy_file(font("koleksiyon.ttc"), klasor / "KOLEKSIYON.OTC");
  auto buyuk =
      Kutuphane::oku((klasor / "KOLEKSIYON.OTC").string(), klasor.string(), std::nullopt, 0, 0);
  ASSERT_EQ(buyuk.size(), 4u);
  EXPECT_TRUE(buyuk[3].ttc);
  Yuz ttf = tekYuz("BUYUK-UZANTI.TTF");
  EXPECT_EQ(ttf.aile, "Glifora Buyuk Uzanti");
  EXPECT_FALSE(ttf.ttc);

  // Each named instance of a variable font is a face of its own.
  auto ornekler = oku("degisken.ttf");
  ASSERT_EQ(ornekler.size(), 3u);
  EXPECT_EQ(ornekler[0].stil, "Light");
  EXPECT_EQ(ornekler[0].tamAd, "Glifora Degisken Light");
  EXPECT_EQ(ornekler[2].ps, "GliforaDegisken-Bold");
}

TEST(Oku, Grup) {
  GeciciEv ev;
  fs::path kok = ev.klasor("Kitaplik");
  for (const char* alt : {"", "A", "A/B", "Serif/Old"}) {
    fs::create_directories(kok / alt);
    fs::copy_file(font("tam.ttf"), kok / alt / "f.ttf");
  }
  fs::path baska = ev.klasor("Kitaplik2");
  fs::copy_file(font("tam.ttf"), baska / "f.ttf");
  fs::create_directory_symlink(kok, ev.kok() / "Baglanti");
  const std::string k = kok.string();
  const std::string baglanti = (ev.kok() / "Baglanti").string();

  struct Durum {
    std::string yol, kok;
    std::optional<std::string> gercekKok;
    std::string grup;
  };
  const Durum durumlar[] = {
      {k + "/f.ttf", k, std::nullopt, ""},
      {k + "/A/f.ttf", k, std::nullopt, "A"},
      {k + "/A/B/f.ttf", k, std::nullopt, "A"},
      {k + "/Serif/Old/f.ttf", k, std::nullopt, "Serif"},
      // Empty pieces of the relative path are dropped.
      {k + "//A//f.ttf", k, std::nullopt, "A"},
      {k + "//f.ttf", k, std::nullopt, ""},
      // The folder as spelled in the settings is a link; its real path decides.
      {k + "/A/B/f.ttf", baglanti, k, "A"},
      {k + "/A/B/f.ttf", baglanti, std::nullopt, ""},
      // A name that merely begins like the folder is not inside it.
      {baska.string() + "/f.ttf", k, std::nullopt, ""},
  };
  for (const Durum& d : durumlar) {
    auto yuzler = Kutuphane::oku(d.yol, d.kok, d.gercekKok, 0, 0);
    ASSERT_EQ(yuzler.size(), 1u) << d.yol;
    EXPECT_EQ(yuzler[0].grup, d.grup) << d.yol << " in " << d.kok;
    EXPECT_EQ(yuzler[0].kok, d.kok);
    EXPECT_EQ(yuzler[0].yol, d.yol);
  }
}

TEST(Oku, Tur) {
  struct Durum {
    const char* dosya;
    const char* tur;
  };
  const Durum durumlar[] = {
      // Monospaced, italic, and drawn like a script: the monospace bit wins.
      {"mono-italik.ttf", "mono"},
      // "MONO" in the family without the monospace bit.
      {"aile-mono.ttf", "mono"},
      // OS/2 family class 12 at byte 30 of a 42-byte table; PANOSE 5 at byte 32.
      {"os2-42.ttf", "simge"},
      {"simge-panose.ttf", "simge"},
      // An italic "yazi" waits for its family; an upright one does not.
      {"yazi.ttf", "yazi"},
      {"yazi-italik.ttf", "yazi?"},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(tekYuz(d.dosya).tur, d.tur) << d.dosya;
  // The same class byte in a 41-byte table does not count.
  EXPECT_NE(tekYuz("os2-41.ttf").tur, "simge");

  // The family is the caller's: any case of "mono" in it, after the symbol rule.
  auto tam = platform::FontFace::openAll(font("tam.ttf"), 1000);
  auto simge = platform::FontFace::openAll(font("os2-42.ttf"), 1000);
  ASSERT_EQ(tam.size(), 1u);
  ASSERT_EQ(simge.size(), 1u);
  EXPECT_EQ(Kutuphane::tur(tam[0], "Deneme Mono"), "mono");
  EXPECT_EQ(Kutuphane::tur(tam[0], "monospace"), "mono");
  EXPECT_NE(Kutuphane::tur(tam[0], ""), "mono");
  EXPECT_EQ(Kutuphane::tur(simge[0], "Simge Mono"), "simge");
}

TEST(Oku, SistemFontlari) {
  fs::path dejavu = test::sistemFontu("DejaVu Sans Mono");
  fs::path nimbus = platform::systemFontFile("Nimbus Roman", "Italic:fontformat=CFF");
  if (dejavu.empty() || nimbus.empty())
    GTEST_SKIP() << "fonts-dejavu-core or fonts-urw-base35 missing";

  auto mono = Kutuphane::oku(dejavu.string(), dejavu.parent_path().string(), std::nullopt, 0, 0);
  ASSERT_EQ(mono.size(), 1u);
  EXPECT_EQ(mono[0].aile, "DejaVu Sans Mono");
  EXPECT_EQ(mono[0].tur, "mono");
  EXPECT_EQ(mono[0].tr, "tam");

  auto cff = Kutuphane::oku(nimbus.string(), nimbus.parent_path().string(), std::nullopt, 0, 0);
  ASSERT_EQ(cff.size(), 1u);
  EXPECT_EQ(cff[0].aile, "Nimbus Roman");
  EXPECT_EQ(cff[0].stil, "Italic");
  EXPECT_EQ(cff[0].ps, "NimbusRoman-Italic");
  EXPECT_EQ(cff[0].tr, "tam");
  EXPECT_EQ(cff[0].tur, "serif") << "an italic the classifier calls serif stays serif";
  EXPECT_FALSE(cff[0].ttc);
}

}  // namespace
}  // namespace glifora
