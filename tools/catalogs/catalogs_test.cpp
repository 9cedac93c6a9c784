// The catalogs shipped in resources/, as the programs find them from the
// build tree: they load, hold the families they were built from, cover the
// Latin letters in every family, and each family of the "katalog" catalog
// has its source row.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/resources.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {
namespace {

// The result may be null, so callers assert on it before they use it.
std::shared_ptr<const WebDizin> yukle(const char* ad) {
  return WebDizin::yukle(platform::resourceDir() / ad);
}

// Finds a family by its exact name, or returns null. The pointer leads into the catalog's own
// list, so the catalog must outlive it.
const WebDizin::Font* bul(const WebDizin& dizin, const std::string& aile) {
  for (const auto& f : dizin.fontlar())
    if (f.aile == aile) return &f;
  return nullptr;
}

// A letter can be missing in two ways: the catalog has no number for it, or it has one but this
// font's entry at that index is GLIFSIZ. The first test must come first, as the iterator may not
// be read at the end.
bool glifVar(const WebDizin& dizin, const WebDizin::Font& f, char32_t c) {
  auto it = dizin.harfNo().find(c);
  return it != dizin.harfNo().end() && f.ilerleme[std::size_t(it->second)] != WebDizin::GLIFSIZ;
}

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, at the first
// missing letter, and the calling test carries on.
void herAileLatinHarfleriniTasir(const WebDizin& dizin) {
  for (const auto& f : dizin.fontlar())
    for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
      ASSERT_TRUE(glifVar(dizin, f, c)) << f.aile << " lacks " << char(c);
}

TEST(Kataloglar, WebdizinHoldsGoogleFamiliesWithTurkishLetters) {
  auto web = yukle("webdizin.bin");
  ASSERT_TRUE(web);
  EXPECT_EQ(web->em(), 1000);
  // The letters stored in the file must equal the set compiled into the program, so a change to
  // HARFLER() without a rebuilt catalog fails here.
  EXPECT_EQ(web->harfler(), WebDizin::HARFLER());
  EXPECT_GT(web->fontlar().size(), 500u);
  herAileLatinHarfleriniTasir(*web);

  const auto* roboto = bul(*web, "Roboto");
  ASSERT_TRUE(roboto);
  EXPECT_EQ(roboto->tur, "sans-serif");
  EXPECT_EQ(roboto->agirlik, 400);
  // Turkish letters live in another subset file than the basic Latin ones.
  for (char32_t c : {U'ğ', U'Ş', U'İ', U'ı'}) EXPECT_TRUE(glifVar(*web, *roboto, c));
  const auto* lobster = bul(*web, "Lobster");
  ASSERT_TRUE(lobster);
  EXPECT_EQ(lobster->tur, "display");
}

TEST(Kataloglar, KatalogHoldsOtherFamiliesEachWithItsSource) {
  auto web = yukle("webdizin.bin");
  auto katalog = yukle("katalog.bin");
  // Both are needed: the loop below looks up each family of this catalog in the web one.
  ASSERT_TRUE(web && katalog);
  EXPECT_EQ(katalog->em(), 1000);
  EXPECT_GT(katalog->fontlar().size(), 100u);
  herAileLatinHarfleriniTasir(*katalog);

  std::ifstream in(platform::resourceDir() / "katalog_bilgi.json");
  // With exceptions off, a missing or malformed file gives a discarded value instead of a throw,
  // and the is_object check then reports it.
  auto bilgi = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(bilgi.is_object());
  std::set<std::string> adlar;
  for (const auto& f : katalog->fontlar()) {
    // insert gives false in second when the name is already in the set, which exposes a family
    // listed twice.
    EXPECT_TRUE(adlar.insert(f.aile).second) << "twice: " << f.aile;
    EXPECT_FALSE(bul(*web, f.aile)) << "also a Google family: " << f.aile;
    // Has to stop the test before the next line: operator[] on a missing key would insert an empty
    // row, and the size comparison after the loop would count it.
    ASSERT_TRUE(bilgi.contains(f.aile)) << f.aile;
    EXPECT_FALSE(bilgi[f.aile][0].get<std::string>().empty()) << f.aile;
  }
  // Each family is known to have a row by now, so equal sizes rule out leftovers: 120 families
  // with 121 rows would mean a source for a family no longer in the catalog.
  EXPECT_EQ(bilgi.size(), katalog->fontlar().size());

  const auto* dejavu = bul(*katalog, "DejaVu Sans");
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->tur, "sans-serif");
  EXPECT_TRUE(glifVar(*katalog, *dejavu, U'ş'));
  EXPECT_EQ(bilgi["DejaVu Sans"], nlohmann::json::array({"Debian fonts-dejavu-core", "https://dejavu-fonts.github.io/"}));
  EXPECT_TRUE(bul(*katalog, "TeX Gyre Heros"));
  EXPECT_TRUE(bul(*katalog, "Nimbus Sans"));
}

}  // namespace
}  // namespace glifora
