/*
 * Checks the JSON coding of the plain records by encoding values, decoding them again and
 * comparing whole records through their defaulted equality. Damaged input is made either by
 * altering one key of a valid object or by writing the JSON text by hand. Faces and active entries
 * are expected to fail as a whole, which shows as an empty optional. Settings are expected to keep
 * their good keys and take defaults for the rest, failing only when the text is no JSON object.
 */
#include "library/kayitlar.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace glifora {
namespace {

using nlohmann::json;

// A live face with the optional texts left at "". The values are positional, so they must follow
// the member order of Yuz; the fractional time makes any rounding in the text form visible.
Yuz ornekYuz() {
  return {7,     "/Fonts", "Serif", "Kırmızı Sans", "Bold Italic", "KirmiziSans-BoldItalic",
          "Kırmızı Sans Bold Italic", "/Fonts/Serif/k.otf", "kısmi", "ğĞ", "sans", false,
          12345, 1700000000.123456789, std::nullopt};
}

TEST(Yuz, RoundTripsAndLeavesSilindiOutOfLiveFaces) {
  Yuz canli = ornekYuz();
  json j = yuzJson(canli);
  EXPECT_FALSE(j.contains("silindi"));
  EXPECT_EQ(yuzOku(j), canli);

  Yuz olu = canli;
  olu.silindi = true;
  EXPECT_EQ(yuzJson(olu)["silindi"], true);
  // Both faces carry id 7 at positions 0 and 1, so the decoder is expected to return ids as
  // stored, without checking them against the position.
  auto dizin = dizinOku(dizinMetni({canli, olu}));
  ASSERT_TRUE(dizin);
  EXPECT_EQ(*dizin, (std::vector<Yuz>{canli, olu}));
  EXPECT_EQ(dizin->at(0).zaman, canli.zaman) << "time must survive the text form exactly";
}

// The optional fields go into the text only when set and come back from it,
// through the reader of single objects and the reader of the whole index;
// when present they must be texts.
TEST(Yuz, OptionalFieldsRoundTripWhenSet) {
  Yuz y = ornekYuz();
  y.tipAile = "Kırmızı";
  y.tipStil = "Kalın İtalik";
  y.ornek = "Съешь же";
  y.yazi = "Cyrl";
  const json j = yuzJson(y);
  EXPECT_EQ(j["tipAile"], "Kırmızı");
  EXPECT_EQ(j["ornek"], "Съешь же");
  EXPECT_EQ(yuzOku(j), y);
  EXPECT_EQ(dizinOku(dizinMetni({y, ornekYuz()})), (std::vector<Yuz>{y, ornekYuz()}));
  for (const char* alan : {"tipAile", "tipStil", "ornek", "yazi"}) {
    EXPECT_FALSE(yuzJson(ornekYuz()).contains(alan)) << alan;
    json yanlis = j;
    yanlis[alan] = 4;
    EXPECT_FALSE(yuzOku(yanlis)) << alan << " as a number";
    EXPECT_FALSE(dizinOku(json::array({yanlis}).dump())) << alan << " as a number";
    json bos = j;
    // Null counts as absent, unlike the number above: the face still decodes, and encoding it
    // again leaves the key out.
    bos[alan] = nullptr;
    ASSERT_TRUE(yuzOku(bos)) << alan << " as null";
    EXPECT_EQ(yuzJson(*yuzOku(bos)).contains(alan), false) << alan;
  }
}

TEST(Yuz, IsStrictAboutEveryFieldButSilindi) {
  json tam = yuzJson(ornekYuz());
  for (const char* alan : {"id", "kok", "grup", "aile", "stil", "ps", "tamAd", "yol", "tr",
                           "eksik", "tur", "ttc", "boyut", "zaman"}) {
    json eksik = tam;
    eksik.erase(alan);
    EXPECT_FALSE(yuzOku(eksik)) << "without " << alan;
    json yanlis = tam;
    // An empty array is the wrong type for texts, numbers and booleans alike, so one value serves
    // all the keys.
    yanlis[alan] = json::array();
    EXPECT_FALSE(yuzOku(yanlis)) << alan << " as an array";
  }
  json tamsayiZaman = tam;
  // The JSON value is now an integer rather than a float; a time accepts both, while an id of 1.5
  // is refused, not cut to 1.
  tamsayiZaman["zaman"] = 1700000000;
  EXPECT_TRUE(yuzOku(tamsayiZaman));
  json kesirliId = tam;
  kesirliId["id"] = 1.5;
  EXPECT_FALSE(yuzOku(kesirliId));
  json bilinmeyen = tam;
  bilinmeyen["yeni"] = {{"ic", json::array({1, {{"x", 2}}})}};
  EXPECT_EQ(yuzOku(bilinmeyen), ornekYuz()) << "unknown keys are ignored";
}

TEST(Dizin, OneBadFaceSpoilsTheWholeFile) {
  json dizi = json::array({yuzJson(ornekYuz()), yuzJson(ornekYuz())});
  dizi[1].erase("tur");
  EXPECT_FALSE(dizinOku(dizi.dump()));
  EXPECT_FALSE(dizinOku("{}"));
  EXPECT_FALSE(dizinOku("[1]"));
  EXPECT_FALSE(dizinOku("[{\"id\":"));
  // An empty index is a valid one: the optional holds an empty vector, distinct from the failures
  // above.
  EXPECT_EQ(dizinOku("[]"), std::vector<Yuz>{});
}

TEST(Etkin, KeysAreDecimalIntegersAndEntriesStrict) {
  struct Durum {
    const char* metin;
    std::optional<EtkinHaritasi> beklenen;
  };
  const Etkin e{"kayit", "/a.otf", "/a.otf"};
  // A bad key drops only its own entry, whereas a bad entry under a good key fails the whole set.
  // In the third text "+5" reads as 5, and "9223372036854775808" is one past the largest 64-bit
  // id; its {} would fail as an entry, so the key must be judged first.
  const Durum durumlar[] = {
      {R"({"3":{"yontem":"kayit","yol":"/a.otf","kaynak":"/a.otf"},"x":{"yontem":"kayit","yol":"/b"}})",
       EtkinHaritasi{{3, e}}},
      {R"({"3":{"yol":"/a.otf"}})", std::nullopt},
      {R"({"-2":{"yontem":"kopya","yol":"/c"},"+5":{"yontem":"kopya","yol":"/d"},"1.0":{},"":{},"9223372036854775808":{}})",
       EtkinHaritasi{{-2, {"kopya", "/c", std::nullopt}}, {5, {"kopya", "/d", std::nullopt}}}},
      {R"({"4":{"yontem":"kayit","yol":"/a","kaynak":7}})", std::nullopt},
      {"[]", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(etkinHaritasiOku(d.metin), d.beklenen) << d.metin;

  EtkinHaritasi harita{{12, e}, {4, {"kopya", "/x", std::nullopt}}};
  EXPECT_EQ(etkinHaritasiOku(etkinMetni(harita)), harita);
  EXPECT_FALSE(etkinJson({"kopya", "/x", std::nullopt}).contains("kaynak"));
  // Two spellings of one id must not stop the reader.
  EXPECT_TRUE(etkinHaritasiOku(R"({"7":{"yontem":"kayit","yol":"/a"},"+7":{"yontem":"kayit","yol":"/b"}})"));
}

TEST(Ayarlar, EachKeyFallsBackOnItsOwn) {
  struct Durum {
    const char* metin;
    Ayarlar beklenen;
  };
  Ayarlar kopya;
  kopya.yontem = "kopya";
  Ayarlar klasorlu;
  klasorlu.klasorler = {"/a", "/b"};
  klasorlu.cikistaKapat = true;
  Ayarlar arayuzlu;
  arayuzlu.arayuz = {{"boyut", "48"}};
  arayuzlu.dil = "en";
  // A list with one wrong element falls back whole: ["/a",1] gives no folders, not just "/a".
  const Durum durumlar[] = {
      {R"({"yontem":"kopya"})", kopya},
      {R"({"yontem":3,"cikistaKapat":"evet","dil":null})", Ayarlar{}},
      {R"({"klasorler":["/a","/b"],"cikistaKapat":true,"yildiz":"x"})", klasorlu},
      {R"({"klasorler":["/a",1]})", Ayarlar{}},
      {R"({"arayuz":{"boyut":"48"},"dil":"en","son":[1]})", arayuzlu},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(ayarlarMetniOku(d.metin), d.beklenen) << d.metin;
  EXPECT_FALSE(ayarlarMetniOku("[]"));
  EXPECT_FALSE(ayarlarMetniOku("{"));
}

TEST(Ayarlar, CollectionsAreLenientInsideButDroppedWhole) {
  auto a = ayarlarMetniOku(
      R"({"koleksiyonlar":[{"renk":"#ABCDEF"},{"ad":"Başlık","renk":"#abc","aileler":["A",2]},{"ad":5,"renk":"kırmızı","aileler":["B"]}]})");
  ASSERT_TRUE(a);
  // "#ABCDEF" keeps its case, while the short "#abc" and a colour word both become the default
  // colour. ["A",2] loses "A" as well.
  EXPECT_EQ(a->koleksiyonlar, (std::vector<Koleksiyon>{{"Adsız", "#ABCDEF", {}},
                                                       {"Başlık", "#2ec4b6", {}},
                                                       {"Adsız", "#2ec4b6", {"B"}}}));
  // An element that is no object empties the list, including the valid collection before it.
  EXPECT_TRUE(ayarlarMetniOku(R"({"koleksiyonlar":[{"ad":"x"},3]})")->koleksiyonlar.empty());

  Ayarlar tam;
  tam.klasorler = {"/Fonts"};
  tam.koleksiyonlar = {{"Logo", "#112233", {"Inter", "Lora"}}};
  tam.son = {"Inter"};
  tam.arayuz = {{"k", "v"}};
  EXPECT_EQ(ayarlarMetniOku(ayarlarMetni(tam)), tam);
}

}  // namespace
}  // namespace glifora
