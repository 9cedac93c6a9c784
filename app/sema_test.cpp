/*
 * Drives the URL scheme end to end against real files: the fixture lays out a page folder and a
 * font folder, scans the fonts into an index, and the tests send addresses to yanit() and compare
 * status, headers and body. Most cases sit in tables of address and expected answer, so a new case
 * is usually one more row. Face ids are given by the scan, so addresses are built at run time
 * through id(). The static helpers cizimMi and cizimYeri are checked on address text alone, with
 * no index behind them.
 */
#include "app/sema.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "library/test_ev.hpp"
#include "platform/sfnt_face.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture and runs SetUp for each TEST_F, so a test may delete tam.ttf or
// add a font folder without disturbing the others.
class SemaTest : public ::testing::Test {
 protected:
  // The order matters: the fonts must be in place and the folder set in the settings before tara()
  // runs, or the index would hold no face for id() to find.
  void SetUp() override {
    sayfa_ = ev_.klasor("resources/page");
    test::dosyaYaz(sayfa_ / "index.html", "<html>");
    test::dosyaYaz(sayfa_ / "app.js", "export{}");
    test::dosyaYaz(sayfa_ / "yazi.woff2", "w");
    // The upper-case extension is there for PageFiles, which expects the generic type and not
    // text/html, since extensions are compared as written.
    test::dosyaYaz(sayfa_ / "BUYUK.HTML", "B");
    test::dosyaYaz(sayfa_ / "bosluk var.css", "c");
    // Lies one level above the page folder, so "..%2Fgizli.txt" names a file that does exist. A
    // 404 there shows that the name was refused, not merely that nothing was found.
    test::dosyaYaz(ev_.kok() / "resources" / "gizli.txt", "gizli");
    fs::path fontlar = ev_.klasor("Fontlar");
    for (const char* f :
         {"tam.ttf", "BUYUK-UZANTI.TTF", "koleksiyon.ttc", "kubik.otf", "degisken.ttf", "bilgi.ttf"}) {
      fs::copy_file(test::testVerisi(std::string("fonts/") + f), fontlar / f);
    }
    // The same bytes as kubik.otf under a name that differs in case only. FaceFiles asks for both
    // by file name and expects 200 twice, so the index has to keep an entry for each path.
    test::dosyaYaz(fontlar / "Kubik.OTF", test::dosyaOku(fontlar / "kubik.otf"));
    k_ = std::make_unique<Kutuphane>(ev_.yerler());
    k_->ayarDegistir([&](Ayarlar& a) { a.klasorler = {fontlar.string()}; });
    k_->tara();
    // Sema keeps a reference to the library, not a copy, so k_ has to be built first and must
    // outlive it.
    sema_ = std::make_unique<Sema>(*k_, sayfa_);
  }

  // Finds a face by its exact file name, case included. Of a file with several faces it gives the
  // first one in the index. A file that was not indexed gives -1, which the scheme answers with
  // 404, so a row expecting 200 fails visibly.
  std::int64_t id(const std::string& dosya) const {
    for (const Yuz& y : *k_->anlik().yuzler) {
      if (fs::path(y.yol).filename() == dosya) return y.id;
    }
    return -1;
  }

  // Members are destroyed from last to first: sema_ goes before the library it refers to, and the
  // library before the folders it was pointed at.
  test::GeciciEv ev_;
  fs::path sayfa_;
  std::unique_ptr<Kutuphane> k_;
  std::unique_ptr<Sema> sema_;
};

TEST_F(SemaTest, PageFiles) {
  // Columns are address, status, content type and body. Only the last path component counts, so
  // x/y/app.js finds app.js, and query and fragment are cut off. Escapes are decoded before the
  // name is judged: "%2e%2e" is refused just like "..", and a broken escape such as "%zz" is 404.
  const std::tuple<std::string, int, std::string, std::string> durumlar[] = {
      {"glifora://app/", 200, "text/html; charset=utf-8", "<html>"},
      {"glifora://app", 200, "text/html; charset=utf-8", "<html>"},
      {"glifora://app/index.html?x=1#y", 200, "text/html; charset=utf-8", "<html>"},
      {"glifora://app/x/y/app.js", 200, "text/javascript", "export{}"},
      {"glifora://app/yazi.woff2", 200, "application/octet-stream", "w"},
      {"glifora://app/BUYUK.HTML", 200, "application/octet-stream", "B"},
      {"glifora://app/bosluk%20var.css", 200, "text/css", "c"},
      {"glifora://app/yok.js", 404, "", ""},
      {"glifora://app/..", 404, "", ""},
      {"glifora://app/../x", 404, "", ""},
      {"glifora://app/%2e%2e", 404, "", ""},
      {"glifora://app/..%2Fgizli.txt", 404, "", ""},
      {"glifora://app/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", 404, "", ""},
      {"glifora://app/index.html%00.js", 404, "", ""},
      {"glifora://app/%zz", 404, "", ""},
      {"glifora://app/%", 404, "", ""},
      {"glifora://baska/index.html", 404, "", ""},
      {"glifora:///index.html", 404, "", ""},
      {"https://app/index.html", 404, "", ""},
  };
  for (const auto& [url, durum, tur, govde] : durumlar) {
    SemaYaniti y = sema_->yanit(url);
    EXPECT_EQ(y.durum, durum) << url;
    EXPECT_EQ(y.govde, govde) << url;
    if (durum == 200) {
      using Basliklar = std::vector<std::pair<std::string, std::string>>;
      // Comparing whole vectors fixes the order of the headers too. The other tests rely on it
      // when they read the type at index 0 and the length at index 1.
      EXPECT_EQ(y.basliklar, (Basliklar{{"Content-Type", tur},
                                        {"Content-Length", std::to_string(govde.size())},
                                        {"Cache-Control", "max-age=86400"}}))
          << url;
    } else {
      EXPECT_TRUE(y.basliklar.empty()) << url;
    }
  }
}

TEST_F(SemaTest, FaceFiles) {
  std::int64_t tam = id("tam.ttf");
  // Stops here if the scan missed the face, since the rows below would otherwise all be built on
  // -1.
  ASSERT_GE(tam, 0);
  std::string tamIcerik = test::dosyaOku(test::testVerisi("fonts/tam.ttf"));
  // The id must be a whole decimal number: a leading "+" passes, a trailing "a" or a "0x" prefix
  // does not. The twenty nines exceed the largest 64-bit integer, 9223372036854775807, and must
  // give 404, not some wrapped id. The collection is typed font/ttf because a single face is taken
  // out of it.
  const std::tuple<std::string, int, std::string> durumlar[] = {
      {"glifora://f/" + std::to_string(tam), 200, "font/ttf"},
      {"glifora://f/+" + std::to_string(tam), 200, "font/ttf"},
      {"glifora://f/x/" + std::to_string(tam), 200, "font/ttf"},
      {"glifora://f/" + std::to_string(id("kubik.otf")), 200, "font/otf"},
      {"glifora://f/" + std::to_string(id("Kubik.OTF")), 200, "font/otf"},
      {"glifora://f/" + std::to_string(id("BUYUK-UZANTI.TTF")), 200, "font/ttf"},
      {"glifora://f/" + std::to_string(id("koleksiyon.ttc")), 200, "font/ttf"},
      {"glifora://f/" + std::to_string(tam) + "a", 404, ""},
      {"glifora://f/", 404, ""},
      {"glifora://f/-1", 404, ""},
      {"glifora://f/100000", 404, ""},
      {"glifora://f/99999999999999999999", 404, ""},
      {"glifora://f/../../etc/passwd", 404, ""},
      {"glifora://f/%2e%2e%2f%2e%2e%2fetc%2fpasswd", 404, ""},
      {"glifora://f/0x1", 404, ""},
  };
  for (const auto& [url, durum, tur] : durumlar) {
    SemaYaniti y = sema_->yanit(url);
    EXPECT_EQ(y.durum, durum) << url;
    if (durum == 200) {
      ASSERT_EQ(y.basliklar.size(), 3u);
      EXPECT_EQ(y.basliklar[0].second, tur) << url;
      EXPECT_EQ(y.basliklar[1].second, std::to_string(y.govde.size()));
      EXPECT_FALSE(y.govde.empty());
    }
  }
  EXPECT_EQ(sema_->yanit("glifora://f/" + std::to_string(tam)).govde, tamIcerik);

  // A face whose file has gone is 404.
  fs::remove(ev_.kok() / "Fontlar" / "tam.ttf");
  // No new tara() has run, so the index can still list the id; the 404 has to come from failing to
  // read the file.
  EXPECT_EQ(sema_->yanit("glifora://f/" + std::to_string(tam)).durum, 404);
}

// Each face of a collection goes to the page as a font of its own; the
// named instances of a variable font go as their file.
TEST_F(SemaTest, CollectionFacesAloneInstancesAsTheirFile) {
  const std::string ttc = test::dosyaOku(test::testVerisi("fonts/koleksiyon.ttc"));
  const std::string degisken = test::dosyaOku(test::testVerisi("fonts/degisken.ttf"));
  const std::vector<std::string> adlar = platform::collectionPostScriptNames(ttc);
  // A set, so equal bodies collapse into one: the size of 4 checked below proves that no two ids
  // were served the same face.
  std::set<std::string> yuzler;
  int ornekler = 0;
  for (const Yuz& y : *k_->anlik().yuzler) {
    SemaYaniti c = sema_->yanit("glifora://f/" + std::to_string(y.id));
    ASSERT_EQ(c.durum, 200) << y.yol;
    std::string ad = fs::path(y.yol).filename();
    if (ad == "koleksiyon.ttc") {
      // The face's place in the collection, found by its PostScript name. collectionFace then cuts
      // out that same face for comparison with the body.
      auto sira = std::find(adlar.begin(), adlar.end(), y.ps) - adlar.begin();
      EXPECT_EQ(c.govde, platform::collectionFace(ttc, static_cast<std::size_t>(sira))) << y.ps;
      EXPECT_EQ(c.basliklar[1].second, std::to_string(c.govde.size()));
      yuzler.insert(c.govde);
    } else if (ad == "degisken.ttf") {
      ++ornekler;
      EXPECT_EQ(c.govde, degisken) << y.ps;
    }
  }
  EXPECT_EQ(yuzler.size(), 4u) << "four faces, four fonts";
  // Without this the instance branch could pass by never running.
  EXPECT_GT(ornekler, 1);
}

// Previews: the face drawn as asked, each face of a file as itself; a
// query the page would never send is 404, as is a face that cannot draw.
TEST_F(SemaTest, PreviewLines) {
  const std::string tam = std::to_string(id("tam.ttf"));
  const std::string tamam = "?m=Hamburgefonts&b=40&o=1&g=1280&r=1d2330";
  // Several rows probe a limit from both sides: b=4 is drawn and b=3 is not. "nan" has rows of its
  // own because common number parsers accept it, and comparisons with it are false, so a careless
  // range check could let it through.
  const std::pair<std::string, int> durumlar[] = {
      {"glifora://p/" + tam + tamam, 200},
      {"glifora://p/" + tam + "?m=%C4%9Fa%C3%A7", 200},
      {"glifora://p/" + tam + "?m=x&b=4&o=0.5&g=16", 200},
      {"glifora://p/" + tam + "?m=x&y=z&bos", 200},  // unknown keys are ignored
      {"glifora://p/" + tam, 404},                   // no text
      {"glifora://p/" + tam + "?m=%zz", 404},
      {"glifora://p/" + tam + "?m=x&b=3", 404},
      {"glifora://p/" + tam + "?m=x&b=nan", 404},
      {"glifora://p/" + tam + "?m=x&o=5", 404},
      {"glifora://p/" + tam + "?m=x&g=99999", 404},
      {"glifora://p/" + tam + "?m=x&r=12345", 404},
      {"glifora://p/" + tam + "?m=x&r=12345g", 404},
      // Features and coordinates: well-formed lists, whatever the face has.
      {"glifora://p/" + tam + "?m=x&oz=liga,-kern,ss01", 200},
      {"glifora://p/" + tam + "?m=x&oz=%2Dkern", 200},
      {"glifora://p/" + tam + "?m=x&oz=", 200},
      {"glifora://p/" + tam + "?m=x&ek=wght:700,wdth:80", 200},
      {"glifora://p/" + tam + "?m=x&ek=", 200},
      {"glifora://p/" + tam + "?m=x&oz=lig", 404},
      {"glifora://p/" + tam + "?m=x&oz=liga,", 404},
      {"glifora://p/" + tam + "?m=x&oz=--kern", 404},
      {"glifora://p/" + tam + "?m=x&ek=wght", 404},
      {"glifora://p/" + tam + "?m=x&ek=wght:heavy", 404},
      {"glifora://p/" + tam + "?m=x&ek=wght:nan", 404},
      {"glifora://p/100000?m=x", 404},
      {"glifora://p/../" + tam + "x?m=x", 404},
  };
  for (const auto& [url, durum] : durumlar) {
    SemaYaniti y = sema_->yanit(url);
    EXPECT_EQ(y.durum, durum) << url;
    // A 404 carries no headers, so reading basliklar[0] past this point would be out of bounds.
    if (durum != 200) continue;
    ASSERT_EQ(y.basliklar.size(), 3u);
    EXPECT_EQ(y.basliklar[0].second, "image/png") << url;
    // The first four bytes of every PNG. The hex escape ends at "P", which is not a hex digit.
    EXPECT_TRUE(y.govde.starts_with("\x89PNG")) << url;
  }
  EXPECT_TRUE(Sema::cizimMi("glifora://p/" + tam + tamam));
  EXPECT_FALSE(Sema::cizimMi("glifora://f/" + tam));
  // Requests of one view for one face share a place; a request naming no
  // view is a place of its own.
  EXPECT_EQ(Sema::cizimYeri("glifora://p/7?m=a&b=40&y=l"), Sema::cizimYeri("glifora://p/7?y=l&m=b&b=90"));
  // Another view, then another face: either difference alone makes a separate place.
  EXPECT_NE(Sema::cizimYeri("glifora://p/7?m=a&y=l"), Sema::cizimYeri("glifora://p/7?m=a&y=b"));
  EXPECT_NE(Sema::cizimYeri("glifora://p/7?m=a&y=l"), Sema::cizimYeri("glifora://p/8?m=a&y=l"));
  EXPECT_EQ(Sema::cizimYeri("glifora://p/7?m=a&b=40"), "glifora://p/7?m=a&b=40");

  // The named instances of a variable font are drawn at their own
  // coordinates (in text the fixture has, so that no fallback draws it).
  std::map<std::string, std::string> ornekler;
  for (const Yuz& y : *k_->anlik().yuzler) {
    if (fs::path(y.yol).filename() != "degisken.ttf") continue;
    SemaYaniti c = sema_->yanit("glifora://p/" + std::to_string(y.id) + "?m=HAIO%20alox");
    ASSERT_EQ(c.durum, 200) << y.ps;
    ornekler[y.ps] = c.govde;
  }
  // Checked before the lookups below, because operator[] on a missing name would quietly insert an
  // empty body.
  ASSERT_TRUE(ornekler.contains("GliforaDegisken-Light") && ornekler.contains("GliforaDegisken-Bold"));
  EXPECT_NE(ornekler["GliforaDegisken-Light"], ornekler["GliforaDegisken-Bold"]);

  // Coordinates move a face, clamped to its axis: the Light instance at the
  // Bold one's weight is drawn as the Bold one. A feature changes the glyphs
  // the text gets ("ss01" draws "a" as "o").
  std::int64_t light = -1;
  for (const Yuz& y : *k_->anlik().yuzler) light = y.ps == "GliforaDegisken-Light" ? y.id : light;
  const std::string isik = "glifora://p/" + std::to_string(light) + "?m=HAIO%20alox";
  // Compares whole PNGs byte for byte, which works only because isik asks for the same text as the
  // loop that filled ornekler.
  EXPECT_EQ(sema_->yanit(isik + "&ek=wght:700").govde, ornekler["GliforaDegisken-Bold"]);
  EXPECT_EQ(sema_->yanit(isik + "&ek=wght:9000").govde, ornekler["GliforaDegisken-Bold"]);
  const std::string bilgi = "glifora://p/" + std::to_string(id("bilgi.ttf"));
  EXPECT_EQ(sema_->yanit(bilgi + "?m=a&oz=ss01").govde, sema_->yanit(bilgi + "?m=o").govde);
  // Guards the line above: it shows that "a" and "o" differ without the feature, so the equality
  // is ss01 at work.
  EXPECT_NE(sema_->yanit(bilgi + "?m=a").govde, sema_->yanit(bilgi + "?m=o").govde);

  fs::remove(ev_.kok() / "Fontlar" / "tam.ttf");
  // The same address was answered with 200 in the table above, so an earlier drawing must not be
  // served once the file is gone.
  EXPECT_EQ(sema_->yanit("glifora://p/" + tam + tamam).durum, 404);
}

// Glyph atlases: pages of glyphs by id within the bounds, drawn off the
// main thread and never superseded by one another; anything else is 404.
TEST_F(SemaTest, GlyphAtlases) {
  const std::string tam = "glifora://g/" + std::to_string(id("tam.ttf"));  // 22 glyphs
  // The last two columns are the PNG's width and height. Cells run 16 to a row and the count is
  // cut at the last glyph: from 0, 256 asked leaves 22, so two rows, 1024 by 128 at 64 pixels.
  // From 21 one glyph is left, so the image is a single cell.
  const std::tuple<std::string, int, int, int> durumlar[] = {
      {tam + "?s=0&n=256&b=64&r=1d2330", 200, 16 * 64, 2 * 64},
      {tam + "?s=16&n=6&b=16", 200, 6 * 16, 16},
      {tam + "?s=21&n=256&b=128", 200, 128, 128},
      {tam + "?n=1&s=%32%31&b=16&x=y", 200, 16, 16},
      {tam + "?s=22&n=1&b=16", 404, 0, 0},
      {tam + "?s=-1&n=1&b=16", 404, 0, 0},
      {tam + "?s=0&n=0&b=16", 404, 0, 0},
      {tam + "?s=0&n=257&b=16", 404, 0, 0},
      {tam + "?s=0&n=1&b=15", 404, 0, 0},
      {tam + "?s=0&n=1&b=129", 404, 0, 0},
      {tam + "?s=0&n=1&b=99999999999999999999", 404, 0, 0},
      {tam + "?n=1&b=16", 404, 0, 0},
      {tam + "?s=0&b=16", 404, 0, 0},
      {tam + "?s=0&n=1", 404, 0, 0},
      {tam + "?s=0&n=1.5&b=16", 404, 0, 0},
      {tam + "?s=0&n=1&b=16&r=red", 404, 0, 0},
      {tam + "?s=%zz&n=1&b=16", 404, 0, 0},
      {"glifora://g/100000?s=0&n=1&b=16", 404, 0, 0},
  };
  for (const auto& [url, durum, genislik, yukseklik] : durumlar) {
    SemaYaniti y = sema_->yanit(url);
    EXPECT_EQ(y.durum, durum) << url;
    if (durum != 200) continue;
    EXPECT_EQ(y.basliklar[0].second, "image/png") << url;
    ASSERT_GE(y.govde.size(), 24u);
    // Reads a big-endian 32-bit number; bytes 00 00 04 00 give 1024. The cast to uint8_t keeps
    // bytes from 0x80 up from turning negative where char is signed.
    auto buyuk = [&](std::size_t i) {
      return int(std::uint8_t(y.govde[i])) << 24 | int(std::uint8_t(y.govde[i + 1])) << 16 |
             int(std::uint8_t(y.govde[i + 2])) << 8 | int(std::uint8_t(y.govde[i + 3]));
    };
    // A PNG has 8 bytes of signature, then 4 of length and 4 of chunk type, so width starts at 16
    // and height at 20. Hence the check for 24 bytes above.
    EXPECT_EQ(buyuk(16), genislik) << url;
    EXPECT_EQ(buyuk(20), yukseklik) << url;
  }
  EXPECT_TRUE(Sema::cizimMi(tam + "?s=0&n=1&b=16"));
  // Both name the view "y=l" and still get separate places, unlike previews.
  EXPECT_NE(Sema::cizimYeri(tam + "?s=0&n=1&b=16&y=l"), Sema::cizimYeri(tam + "?s=16&n=1&b=16&y=l"));
}

// Fonts whose drawing would go wrong: kerning that adds up below zero width
// is drawn, glyphs of hundreds of ems and glyphs without ink are no preview
// (404, so the page keeps the face's name), and the scheme goes on.
TEST_F(SemaTest, HostileFontsAnswerWithoutEndingTheProgram) {
  fs::path zor = ev_.klasor("Zor");
  for (const char* f : {"preview/negatif-kern.ttf", "preview/dev-anahat.ttf", "fonts/bos-s.ttf"}) {
    fs::copy_file(test::testVerisi(f), zor / fs::path(f).filename());
  }
  // Appended, not assigned, so the first folder stays indexed and tam.ttf can still be asked for
  // below.
  k_->ayarDegistir([&](Ayarlar& a) { a.klasorler.push_back(zor.string()); });
  k_->tara();
  // The last row is the counterpart of the one before: a text of spaces has nothing to show, so an
  // image without ink is a right answer.
  const std::pair<std::string, int> durumlar[] = {
      {"glifora://p/" + std::to_string(id("negatif-kern.ttf")) + "?m=AA&b=40", 200},
      {"glifora://p/" + std::to_string(id("dev-anahat.ttf")) + "?m=%C4%9E%C4%B0&b=40", 404},
      {"glifora://p/" + std::to_string(id("bos-s.ttf")) + "?m=%C5%9F", 404},
      {"glifora://p/" + std::to_string(id("tam.ttf")) + "?m=%20%20", 200},
  };
  for (const auto& [url, durum] : durumlar) EXPECT_EQ(sema_->yanit(url).durum, durum) << url;
}

}  // namespace
}  // namespace glifora
