// The catalogs shipped in resources/, as the programs find them from the
// build tree: they load, hold the families they were built from with their
// main styles, cover the Latin letters in every face, class them as the
// library classes its faces, and each family of the "katalog" catalog has
// its source row.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// Each family's faces in catalog order. A family's faces follow one another,
// its regular (upright) face first, each style once, at most six of them.
std::map<std::string, std::vector<const WebDizin::Font*>> aileYuzleri(const WebDizin& dizin) {
  std::map<std::string, std::vector<const WebDizin::Font*>> yuzler;
  const WebDizin::Font* onceki = nullptr;
  for (const auto& f : dizin.fontlar()) {
    auto& liste = yuzler[f.aile];
    EXPECT_TRUE(liste.empty() || onceki->aile == f.aile) << f.aile << ": faces apart";
    liste.push_back(&f);
    onceki = &f;
  }
  for (const auto& [aile, liste] : yuzler) {
    EXPECT_FALSE(liste.front()->italik && liste.size() > 1) << aile << ": italic first";
    EXPECT_LE(liste.size(), 6u) << aile;
    std::set<std::pair<std::int64_t, bool>> stiller;
    for (const auto* f : liste) EXPECT_TRUE(stiller.emplace(f->agirlik, f->italik).second) << aile << " " << f->agirlik;
  }
  return yuzler;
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

// Every family carries one of the classes the page shows for library faces.
void herAileKutuphaneSinifinda(const WebDizin& dizin) {
  const std::set<std::string> siniflar{"sans", "serif", "mono", "yazi", "simge"};
  for (const auto& f : dizin.fontlar()) EXPECT_TRUE(siniflar.contains(f.tur)) << f.aile << ": " << f.tur;
}

TEST(Kataloglar, WebdizinHoldsGoogleFamiliesWithTurkishLetters) {
  auto web = yukle("webdizin.bin");
  ASSERT_TRUE(web);
  EXPECT_EQ(web->em(), 1000);
  EXPECT_EQ(web->harfler(), WebDizin::HARFLER());
  const auto aileler = aileYuzleri(*web);
  EXPECT_GT(aileler.size(), 500u);
  EXPECT_GT(web->fontlar().size(), 2 * aileler.size());
  EXPECT_LT(std::filesystem::file_size(platform::resourceDir() / "webdizin.bin"), 30u << 20);
  herAileLatinHarfleriniTasir(*web);
  herAileKutuphaneSinifinda(*web);
  // Fonts whose letters are bars, scribbles or icons are no text to find.
  for (const char* aile : {"Libre Barcode 39", "Libre Barcode 128 Text", "Redacted Script", "Material Symbols",
                           "Material Symbols Outlined", "Noto Sans Symbols 2"})
    EXPECT_FALSE(bul(*web, aile)) << aile;

  const auto* roboto = bul(*web, "Roboto");
  ASSERT_TRUE(roboto);
  EXPECT_EQ(roboto->tur, "sans");
  EXPECT_EQ(roboto->agirlik, 400);
  EXPECT_FALSE(roboto->italik);
  // Its main styles, by the weights the family names (its thin files' own
  // weight class says 250).
  std::set<std::pair<std::int64_t, bool>> stiller;
  for (const auto* f : aileler.at("Roboto")) stiller.emplace(f->agirlik, f->italik);
  EXPECT_EQ(stiller, (std::set<std::pair<std::int64_t, bool>>{
                         {100, false}, {400, false}, {700, false}, {900, false}, {400, true}, {700, true}}));
  // A family with a regular face only has that one.
  EXPECT_EQ(aileler.at("Lobster").size(), 1u);
  // Turkish letters live in another subset file than the basic Latin ones.
  for (char32_t c : {U'ğ', U'Ş', U'İ', U'ı'}) EXPECT_TRUE(glifVar(*web, *roboto, c));
  // Google's category where it names a class; a display family such as
  // Lobster is measured (and classed above).
  for (const auto& [aile, tur] : {std::pair{"Indie Flower", "yazi"}, {"Roboto Mono", "mono"}, {"Lora", "serif"}}) {
    const auto* f = bul(*web, aile);
    ASSERT_TRUE(f) << aile;
    EXPECT_EQ(f->tur, tur) << aile;
  }
  EXPECT_TRUE(bul(*web, "Lobster"));
}

TEST(Kataloglar, KatalogHoldsOtherFamiliesEachWithItsSource) {
  auto web = yukle("webdizin.bin");
  auto katalog = yukle("katalog.bin");
  ASSERT_TRUE(web && katalog);
  EXPECT_EQ(katalog->em(), 1000);
  const auto aileler = aileYuzleri(*katalog);
  EXPECT_GT(aileler.size(), 100u);
  EXPECT_LT(std::filesystem::file_size(platform::resourceDir() / "katalog.bin"), 30u << 20);
  herAileLatinHarfleriniTasir(*katalog);
  herAileKutuphaneSinifinda(*katalog);
  for (const char* aile : {"Abecedario_pautada", "Abecedario_guiada"}) EXPECT_FALSE(bul(*katalog, aile)) << aile;

  std::ifstream in(platform::resourceDir() / "katalog_bilgi.json");
  auto bilgi = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(bilgi.is_object());
  for (const auto& [aile, yuzler] : aileler) {
    EXPECT_FALSE(bul(*web, aile)) << "also a Google family: " << aile;
    ASSERT_TRUE(bilgi.contains(aile)) << aile;
    EXPECT_FALSE(bilgi[aile][0].get<std::string>().empty()) << aile;
  }
  EXPECT_EQ(bilgi.size(), aileler.size());

  const auto* dejavu = bul(*katalog, "DejaVu Sans");
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->tur, "sans");
  EXPECT_TRUE(glifVar(*katalog, *dejavu, U'ş'));
  EXPECT_EQ(bilgi["DejaVu Sans"], nlohmann::json::array({"Debian fonts-dejavu-core", "https://dejavu-fonts.github.io/"}));
  EXPECT_TRUE(bul(*katalog, "TeX Gyre Heros"));
  EXPECT_TRUE(bul(*katalog, "Nimbus Sans"));
  // Every family has a page to open, from its package's own record where the
  // package names one: only a family whose package names none goes without.
  int sayfasiz = 0;
  for (const auto& [aile, satir] : bilgi.items()) {
    const std::string adres = satir[1].get<std::string>();
    if (adres.empty()) {
      ++sayfasiz;
    } else {
      EXPECT_TRUE(adres.starts_with("https://") || adres.starts_with("http://")) << aile << ": " << adres;
    }
  }
  EXPECT_LE(sayfasiz, 3);
}

// The data files among the resources (catalogs, the DaFont index, the
// network) are copied beside the programs of the build tree, whichever of
// them the checkout holds.
TEST(Kataloglar, EveryDataResourceIsCopiedIntoTheBuildTree) {
  namespace fs = std::filesystem;
  const fs::path kaynak = fs::path(GLIFORA_TESTDATA).parent_path() / "resources";
  int sayi = 0;
  for (const auto& e : fs::directory_iterator(kaynak)) {
    const std::string uzanti = e.path().extension().string();
    if (!e.is_regular_file() || (uzanti != ".bin" && uzanti != ".json" && uzanti != ".onnx")) continue;
    ++sayi;
    EXPECT_TRUE(fs::exists(platform::resourceDir() / e.path().filename())) << e.path().filename();
  }
  EXPECT_GE(sayi, 3);
}

}  // namespace
}  // namespace glifora
