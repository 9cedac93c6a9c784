/*
 * Checks which faces take part in a search, how fonts are loaded and cached, and the ranking that
 * comes out, on installed system fonts and small test pictures. One helper builds the face list,
 * another reads the sample line once and shares it, and a third turns a result's id back into a
 * family name. The search and loading tests each make their own BuFont, so font caches start empty
 * and no test leans on another's. Where the fonts they need are not installed, they skip.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "finder/bufont.hpp"
#include "finder/font_onbellegi.hpp"
#include "finder/test_gorsel.hpp"

namespace glifora {
namespace {

// Real faces of the system's font packages, DejaVu Sans among them.
std::vector<Yuz> sistemKutuphanesi() {
  std::vector<std::filesystem::path> dosyalar;
  // DejaVu Sans stands fourth on purpose of the ranking test: a search that scored nothing and
  // kept library order would not put it first.
  for (const auto& [aile, stil] : std::vector<std::pair<std::string, std::string>>{
           {"DejaVu Serif", "Book"},      {"Liberation Serif", "Regular"},
           {"Liberation Sans", "Regular"}, {"DejaVu Sans", "Book"},
           {"Liberation Mono", "Regular"}, {"Nimbus Roman", "Regular"},
           {"C059", "Roman"},             {"Dustismo Roman", "Regular"}}) {
    const std::filesystem::path dosya = platform::systemFontFile(aile, stil);
    // A missing font is left out, so the list can be short; tests that need the whole set check
    // for at least eight faces.
    if (!dosya.empty()) dosyalar.push_back(dosya);
  }
  return test::yuzler(dosyalar);
}

const BuFont::Sorgu& satirSorgusu() {
  // Text recognition runs once per process. If the picture cannot be read, the query stays empty,
  // which its users must check through metin, since ara returns nothing for an ink box of zero
  // size.
  static const BuFont::Sorgu s = [] {
    const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
    return g ? BuFont::sorgu(*g).value_or(BuFont::Sorgu{}) : BuFont::Sorgu{};
  }();
  return s;
}

std::string aile(const std::vector<Yuz>& yuzler, std::int64_t id) {
  for (const Yuz& y : yuzler) {
    if (y.id == id) return y.aile;
  }
  // An unknown id gives "", which matches no expected family name.
  return "";
}

TEST(Tekler, LiveFacesFirstOfEachPostScriptName) {
  std::vector<Yuz> yuzler(4);
  for (std::size_t i = 0; i < yuzler.size(); ++i) yuzler[i].id = std::int64_t(i);
  yuzler[0].ps = "A";
  yuzler[1].ps = "B";
  // A deleted face must not claim its PostScript name: face 1 is passed over before "B" is
  // recorded, so face 3 is kept, while face 2 falls to the earlier "A".
  yuzler[1].silindi = true;
  yuzler[2].ps = "A";
  yuzler[3].ps = "B";
  const std::vector<Yuz> tek = BuFont::tekler(yuzler);
  ASSERT_EQ(tek.size(), 2u);
  EXPECT_EQ(tek[0].id, 0);
  EXPECT_EQ(tek[1].id, 3);
}

TEST(FontlariYukle, CachesFontsAndSkipsUnreadableFiles) {
  const std::vector<Yuz> yuzler = sistemKutuphanesi();
  if (yuzler.empty()) GTEST_SKIP() << "no system fonts";
  BuFont bufont;
  // All three entries share one PostScript name, yet fontlariYukle drops none: the answer has one
  // slot per face, in list order, empty where loading failed.
  std::vector<Yuz> liste = {yuzler.front(), yuzler.front(), yuzler.front()};
  liste[1].yol = (std::filesystem::path(GLIFORA_TESTDATA) / "fonts" / "font-degil.ttf").string();
  liste[2].yol = "/nonexistent/font.ttf";
  const std::vector<BuFont::Font> ilk = bufont.fontlariYukle(liste);
  ASSERT_EQ(ilk.size(), 3u);
  EXPECT_TRUE(ilk[0]);
  EXPECT_FALSE(ilk[1]);
  EXPECT_FALSE(ilk[2]);
  EXPECT_EQ(bufont.fontlariYukle({liste[0]})[0], ilk[0]);  // the same object from the cache
}

// A font file replaced in place (an update of the same font) is drawn as it
// is now, not from the outlines loaded before.
TEST(FontlariYukle, LoadsAFileReplacedInPlaceAfresh) {
  const std::filesystem::path sans = platform::systemFontFile("DejaVu Sans", "Book");
  const std::filesystem::path serif = platform::systemFontFile("Liberation Serif", "Regular");
  if (sans.empty() || serif.empty()) GTEST_SKIP() << "needs fonts-dejavu-core and fonts-liberation";
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path klasor =
      std::filesystem::temp_directory_path() / ("glifora-yerinde-" + std::to_string(::getpid()));
  std::filesystem::create_directories(klasor);
  const std::filesystem::path yol = klasor / "font.ttf";
  std::filesystem::copy_file(sans, yol, std::filesystem::copy_options::overwrite_existing);
  // The face list is made before the swap and used for both loads, so path and name stay equal and
  // only the file itself can tell the cache that its entry is stale.
  const std::vector<Yuz> yuz = test::yuzler({yol});
  ASSERT_EQ(yuz.size(), 1u);

  BuFont bufont;
  const BuFont::Font once = bufont.fontlariYukle(yuz)[0];
  ASSERT_TRUE(once);
  std::filesystem::copy_file(serif, yol, std::filesystem::copy_options::overwrite_existing);
  const BuFont::Font sonra = bufont.fontlariYukle(yuz)[0];
  ASSERT_TRUE(sonra);
  // Opened past the cache at size 64, the size fontlariYukle uses, so the bitmaps can be compared
  // pixel for pixel.
  const auto yeni = platform::DrawingFont::open(yol.string(), "", 64);
  ASSERT_TRUE(yeni);
  const auto cizim = [](const platform::DrawingFont& f) { return BuFont::adayCiz(f, "Glifora").value().g; };
  // The two fonts must draw differently, or the equality below would prove nothing.
  EXPECT_NE(cizim(*sonra), cizim(*once));
  EXPECT_EQ(cizim(*sonra), cizim(*yeni));
  std::filesystem::remove_all(klasor);
}

// The cache keeps the most recently used fonts only.
TEST(FontOnbellegi, DropsTheLeastRecentlyUsed) {
  FontOnbellegi<std::shared_ptr<int>> onbellek(2);
  onbellek.koy("a", std::make_shared<int>(1));
  onbellek.koy("b", std::make_shared<int>(2));
  ASSERT_TRUE(onbellek.bul("a"));  // "b" is now the least recently used
  onbellek.koy("c", std::make_shared<int>(3));
  EXPECT_EQ(onbellek.size(), 2u);
  EXPECT_FALSE(onbellek.bul("b"));
  EXPECT_EQ(*onbellek.bul("a"), 1);
  EXPECT_EQ(*onbellek.bul("c"), 3);
  onbellek.koy("c", std::make_shared<int>(4));  // replaced, not added
  EXPECT_EQ(onbellek.size(), 2u);
  EXPECT_EQ(*onbellek.bul("c"), 4);
}

TEST(Ara, PutsTheRenderedFontFirst) {
  const std::vector<Yuz> yuzler = sistemKutuphanesi();
  if (yuzler.size() < 8) GTEST_SKIP() << "system fonts missing";
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("satir.png"));
  ASSERT_TRUE(g);
  BuFont bufont;
  // Library faces only: no web step, whatever catalogs the build ships.
  const std::optional<BuFont::Sonuc> sonuc = bufont.ara(*g, std::nullopt, yuzler, 30, 0);
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->metin, "Hamburgefonts");
  ASSERT_EQ(sonuc->adaylar.size(), yuzler.size());  // fewer than 300: all reach the fine pass
  EXPECT_EQ(aile(yuzler, sonuc->adaylar[0].first), "DejaVu Sans");
  for (std::size_t i = 1; i < sonuc->adaylar.size(); ++i) {
    EXPECT_GE(sonuc->adaylar[i - 1].second, sonuc->adaylar[i].second);
  }
  EXPECT_LE(sonuc->adaylar[0].second, 1.0f);
  EXPECT_TRUE(sonuc->kirpik && sonuc->siki);
  EXPECT_TRUE(sonuc->web.empty());
}

TEST(Ara, NoTextNoResult) {
  const std::optional<BuFont::Gorsel> g = BuFont::gorselOku(test::resim("yazisiz.png"));
  ASSERT_TRUE(g);
  BuFont bufont;
  // The user's text does not rescue a picture without a line: the query is read first, and ara
  // returns before looking at the text.
  EXPECT_FALSE(bufont.ara(*g, std::string("Hamburgefonts"), sistemKutuphanesi()));
}

TEST(Ara, CountsUserTextAndBadFaces) {
  std::vector<Yuz> yuzler = sistemKutuphanesi();
  if (yuzler.size() < 8) GTEST_SKIP() << "system fonts missing";
  const BuFont::Sorgu& s = satirSorgusu();
  ASSERT_FALSE(s.metin.empty());
  // A tombstone, a second face of an earlier PostScript name and a face whose
  // file has gone since it was indexed.
  Yuz olu = yuzler[3];
  // With eight library faces the added ids are 8, 9 and 10.
  olu.id = std::int64_t(yuzler.size());
  olu.silindi = true;
  Yuz ikiz = yuzler[3];
  ikiz.id = olu.id + 1;
  Yuz kayip = yuzler[0];
  kayip.id = olu.id + 2;
  // Without a name of its own this face would be dropped as a duplicate of face 0 and its missing
  // file never tried.
  kayip.ps = "KayipFont";
  kayip.yol = "/nonexistent/kayip.ttf";
  yuzler.insert(yuzler.end(), {olu, ikiz, kayip});
  BuFont bufont;

  const auto sonuc = bufont.ara(s, std::string("  Hamburgefonts\t"), yuzler, 100, 8);
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->metin, "Hamburgefonts");
  std::set<std::int64_t> idler;
  for (const auto& [id, puan] : sonuc->adaylar) idler.insert(id);
  EXPECT_FALSE(idler.contains(olu.id));
  EXPECT_FALSE(idler.contains(ikiz.id));
  // From eight library faces the list grows to eleven; the tombstone and the twin go, and nine are
  // ranked.
  ASSERT_EQ(sonuc->adaylar.size(), yuzler.size() - 2);
  // A face that cannot be loaded keeps its place in the results, last and with no score.
  EXPECT_EQ(sonuc->adaylar.back(), (std::pair<std::int64_t, float>{kayip.id, BuFont::YOK}));

  // Asking for no faces still gives a result, only with an empty list.
  EXPECT_TRUE(bufont.ara(s, std::nullopt, yuzler, 0, 0)->adaylar.empty());
  // Blank text is trimmed to nothing and counts as not given, so the recognised text stands.
  EXPECT_EQ(bufont.ara(s, std::string(" \t"), yuzler, 3, 0)->metin, s.metin);
  EXPECT_EQ(bufont.ara(s, std::nullopt, yuzler, 3, 0)->adaylar.size(), 3u);
}

// A text of 200 letters cannot be drawn, so no face gets a shape score:
// without the network the faces keep library order; with it they are ranked
// by the embedding alone, and faces without a prototype follow in library
// order.
TEST(Ara, TextTooLongToDrawLeavesOnlyTheEmbedding) {
  const std::vector<Yuz> yuzler = sistemKutuphanesi();
  if (yuzler.size() < 8) GTEST_SKIP() << "system fonts missing";
  BuFont bufont;
  const auto sonuc = bufont.ara(satirSorgusu(), std::string(200, 'a'), yuzler, 30, 0);
  ASSERT_TRUE(sonuc);
  ASSERT_EQ(sonuc->adaylar.size(), yuzler.size());
  std::map<std::int64_t, std::size_t> sirasi;
  for (std::size_t i = 0; i < yuzler.size(); ++i) sirasi[yuzler[i].id] = i;
  // Library position of the last unscored face seen: positions 2 then 5 pass, 5 then 2 fail.
  std::size_t oncekiYok = 0;
  for (std::size_t i = 0; i < sonuc->adaylar.size(); ++i) {
    const auto [id, puan] = sonuc->adaylar[i];
    if (i > 0) EXPECT_LE(puan, sonuc->adaylar[i - 1].second);
    if (puan > BuFont::YOK) {
      // With no shape score to be had, a score can only come from the network, so it must be
      // loaded.
      EXPECT_TRUE(FontAg::shared().hazir());
      EXPECT_LE(puan, 1.0f);
    } else {
      EXPECT_GE(sirasi[id], oncekiYok) << "unscored faces out of library order";
      oncekiYok = sirasi[id];
    }
  }
}

}  // namespace
}  // namespace glifora
