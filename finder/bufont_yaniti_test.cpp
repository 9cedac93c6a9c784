// The search result as the page takes it. The web catalogs are not part of
// the program yet, so their readers here are small tables standing in for
// them; what is checked is how candidates become rows and which are left out.
#include "finder/bufont_yaniti.hpp"

#include <gtest/gtest.h>

namespace glifora {
namespace {

using Json = nlohmann::json;

Yuz yuz(std::int64_t id, std::string aile, std::string yol, bool silindi = false) {
  Yuz y;
  y.id = id;
  y.aile = std::move(aile);
  y.yol = std::move(yol);
  y.silindi = silindi;
  return y;
}

TEST(BufontYaniti, LibraryPartAndDataAddresses) {
  BuFont::Sonuc s;
  s.metin = "Ağaç";
  s.kirpik = BuFont::Png{'M', 'a', 'n'};
  s.adaylar = {{4, 0.75f}, {1, BuFont::YOK}};
  // Web candidates whose sources cannot be read are left out.
  s.web = {{0, 0.5f, 0}, {1, 0.4f, 1}, {2, 0.3f, 2}};
  const Json j = bufontYaniti(s, {});
  EXPECT_EQ(j, (Json{{"metin", "Ağaç"},
                     {"metinGuveni", 1.0f},
                     {"kirpik", "data:image/png;base64,TWFu"},
                     {"kirpikSiki", "data:image/png;base64,"},
                     {"adaylar", {{4, 0.75f}, {1, -9.0f}}},
                     {"web", Json::array()}}));
  EXPECT_EQ(pngAdresi(BuFont::Png{'M', 'a'}), "data:image/png;base64,TWE=");
  EXPECT_EQ(pngAdresi(BuFont::Png{'M'}), "data:image/png;base64,TQ==");
}

TEST(BufontYaniti, WebRowsOfEachSource) {
  WebKaynaklari k;
  k.katalog = [](std::int64_t kaynak, std::int64_t no,
                 const std::string& metin) -> std::optional<WebKaynaklari::Aile> {
    EXPECT_EQ(metin, "Yazı");
    if (no == 9) return std::nullopt;
    WebKaynaklari::Aile a{"Roboto Slab", "serif", 700, BuFont::Png{'M', 'a', 'n'}, {}};
    if (kaynak == 1 && no == 2) a.bilgi = {"Velvetyne", "https://velvetyne.fr/x"};
    if (kaynak == 1 && no == 3) a = {"İnce", "el", 300, std::nullopt, {""}};
    return a;
  };
  k.dafont = [](std::int64_t no) -> std::optional<std::vector<std::string>> {
    if (no == 1) return std::vector<std::string>{"Kaligrafi", "kaligrafi", "Script", "x"};
    return std::vector<std::string>{"Kısa", "kisa"};  // too short a row
  };
  BuFont::Sonuc s;
  s.metin = "Yazı";
  s.web = {{5, 0.9f, 0}, {9, 0.8f, 0}, {2, 0.7f, 1}, {3, 0.6f, 1}, {1, 0.5f, 2}, {4, 0.4f, 2}};
  // Known families: by name (any case) and by the folder a download made.
  const std::vector<Yuz> yuzler = {yuz(0, "ROBOTO SLAB", "/f/a.ttf", true),
                                   yuz(1, "Başka", "/f/Google Fonts//kaligrafi/K.ttf"),
                                   yuz(2, "İNCE", "/f/i.ttf")};
  const Json web = bufontYaniti(s, yuzler, k)["web"];
  ASSERT_EQ(web.size(), 4u);
  EXPECT_EQ(web[0], (Json{{"no", 5}, {"aile", "Roboto Slab"}, {"tur", "serif"}, {"agirlik", 700},
                          {"puan", 0.9f}, {"var", false}, {"onizleme", "data:image/png;base64,TWFu"}}))
      << "a tombstone's family is not known";
  EXPECT_EQ(web[1]["katalog"], true);
  EXPECT_EQ(web[1]["kaynak"], "Velvetyne");
  EXPECT_EQ(web[1]["link"], "https://velvetyne.fr/x");
  EXPECT_EQ(web[1]["tur"], "");
  // No source name: the style class stands in.
  EXPECT_EQ(web[2]["kaynak"], "el");
  EXPECT_EQ(web[2]["link"], "");
  EXPECT_EQ(web[2]["onizleme"], "data:image/png;base64,");
  EXPECT_EQ(web[2]["var"], true);
  EXPECT_EQ(web[3], (Json{{"no", 1}, {"aile", "Kaligrafi"}, {"tur", ""}, {"agirlik", 400},
                          {"puan", 0.5f}, {"var", true}, {"onizleme", ""}, {"katalog", true},
                          {"dafont", true}, {"kaynak", "DaFont"}, {"kategori", "Script"},
                          {"link", "https://www.dafont.com/kaligrafi.font"}}));
}

}  // namespace
}  // namespace glifora
