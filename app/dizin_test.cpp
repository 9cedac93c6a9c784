/*
 * Checks the JSON text of the page index and the event script by comparing them with expected
 * values. The index is parsed back, so its tests look at values by position in a row, while
 * strings and scripts are compared as exact text. The faces come from one helper that fills the
 * fields a row needs.
 */
#include "app/dizin.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/json_metni.hpp"

namespace glifora {
namespace {

using Json = nlohmann::json;

// The optional fields stay empty, so a row ends after its twelve values with no object behind
// them; `tamAd` and `yol` are set but never written to it.
Yuz yuz(std::int64_t id, std::string aile, bool olu = false) {
  Yuz y;
  y.id = id;
  y.kok = "/k";
  y.grup = "g";
  y.aile = std::move(aile);
  y.stil = "Regular";
  y.ps = "PS" + std::to_string(id);
  y.tamAd = "tam";
  y.yol = "/k/g/f.ttf";
  y.tr = "kısmi";
  y.eksik = "ğş";
  y.tur = "serif";
  if (olu) y.silindi = true;
  return y;
}

TEST(Dizin, RowsSettingsAndTogetherness) {
  Kutuphane::Anlik a;
  std::vector<Yuz> yuzler{yuz(0, "Bir"), yuz(1, "İki", true)};
  yuzler[0].boyut = 2048;
  yuzler[0].zaman = 1765432109.25;
  // JSON has no NaN: the writer puts 0 in its place, read back below at index 11.
  yuzler[1].zaman = std::nan("");
  a.yuzler = std::make_shared<const std::vector<Yuz>>(std::move(yuzler));
  a.etkin = std::make_shared<const EtkinHaritasi>(EtkinHaritasi{{0, {"kayit", "/k/g/f.ttf", {}}}});
  a.okunamayan = 3;
  a.ulasilamayan = {"/yok"};
  a.surum = 9;
  Ayarlar ayar;
  ayar.koleksiyonlar = {{"K", "#2ec4b6", {"Bir"}}};
  Json d = Json::parse(dizinMetni(a, ayar, {"0.1.0", std::nullopt, "en"}));
  // The file's size and modification time follow the row's ten fields.
  EXPECT_EQ(d["fontlar"][0],
            Json::parse(R"([0,"/k","g","Bir","Regular","PS0","kısmi","ğş","serif",0,2048,1765432109.25])"));
  EXPECT_EQ(d["fontlar"][1][9], 1);
  EXPECT_EQ(d["fontlar"][1][11], 0);
  EXPECT_EQ(d["etkin"], Json::array({0}));
  EXPECT_EQ(d["okunamayan"], 3);
  EXPECT_EQ(d["ulasilamayan"], Json::array({"/yok"}));
  EXPECT_EQ(d["surum"], 9);
  EXPECT_EQ(d["uygSurum"], "0.1.0");
  EXPECT_TRUE(d["girisBaslat"].is_null());
  EXPECT_EQ(d["dil"], "en");
  EXPECT_EQ(d["ayar"], ayarlarJson(ayar));
  EXPECT_EQ(d["ayar"]["koleksiyonlar"][0].size(), 3u);
}

TEST(Dizin, NamesAreEscapedLikeTheJsonWriter) {
  // The explicit length 5 keeps the zero byte and the x after it; without it the string would end
  // at "nul".
  const std::string adlar[] = {
      "Tırnak \" ve \\ ters",   "satır\nsonu\t\r",
      std::string("nul\0x", 5), "\x01\x1f\x7f",
      "bozuk \xff\xfe utf-8",   "yarım \xE2\x82",
      "vekil \xED\xA0\x80",     "uzun \xF0\x9F\x98\x80",
      "fazla \xF4\x90\x80\x80", "\xC0\xAF",
  };
  for (const std::string& ad : adlar) {
    std::string metin;
    jsonDizeEkle(metin, ad);
    Json cozulen = Json::parse(metin);
    // Index strings and tree-built replies must come out byte for byte alike, broken UTF-8
    // included.
    EXPECT_EQ(metin, json(Json(ad))) << ad;
    EXPECT_TRUE(cozulen.is_string());
  }
}

TEST(Dizin, EventScript) {
  // Before the page's module has run, the event is queued for it.
  const std::string cagri =
      "(window.olay||((a,v)=>(window.olayKuyrugu=window.olayKuyrugu||[]).push([a,v])))";
  EXPECT_EQ(olayBetigi("tarama", R"({"bitti":50,"toplam":120})"),
            cagri + R"(("tarama",{"bitti":50,"toplam":120}))");
  // The payload is already JSON and goes in unchanged; only the name is quoted and escaped.
  EXPECT_EQ(olayBetigi("uyari", json("a \"b\"\nc\\")), cagri + R"(("uyari","a \"b\"\nc\\"))");
  EXPECT_EQ(olayBetigi("a\"b", "1"), cagri + R"(("a\"b",1))");
}

}  // namespace
}  // namespace glifora
