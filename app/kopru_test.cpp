// The page bridge without a window: messages go in as JSON text, replies come
// back through the reply function. The library is real (fixture fonts in a
// temporary home, activation through fontconfig), and so are the image
// finder and the downloader (against an HTTP server on loopback); the shell's
// desktop services are recorded by a small stand-in, whose main loop is the
// test's own thread.
#include "app/kopru.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "app/dil.hpp"
#include "embedding/font_ag.hpp"
#include "library/test_ev.hpp"
#include "platform/http/http_transfers.hpp"
#include "platform/http/test_http_server.hpp"
#include "platform/resources.hpp"
#include "platform/utf8.hpp"

namespace glifora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shell as the bridge sees it: scans run at once, panels answer with
// what the test set, desktop calls are written down.
class KayitKabuk : public Kabuk {
 public:
  explicit KayitKabuk(Kutuphane& k) : k_(k) {}

  void arkaTara(std::function<void()> bitti) override {
    ++taramalar;
    k_.tara();
    if (bitti) bitti();
  }
  void olay(std::string_view ad, const std::string& yuk) override {
    olaylar.emplace_back(std::string(ad), yuk);
  }
  void menuKur() override { ++menuler; }
  void gorunumKur() override { ++gorunumler; }
  void klasorSec(std::function<void(std::optional<std::vector<std::string>>)> sonuc) override {
    sonuc(secilecek);
  }
  void dosyayiGoster(const std::string& yol, std::function<void(bool)> bitti) override {
    gosterilen.push_back(yol);
    bitti(masaustuYanitlar);
  }
  void klasoruAc(const std::string& yol, std::function<void(bool)> bitti) override {
    acilanKlasor.push_back(yol);
    bitti(masaustuYanitlar);
  }
  void adresiAc(const std::string& adres, std::function<void(bool)> bitti) override {
    adresler.push_back(adres);
    bitti(masaustuYanitlar);
  }
  void panoyaYaz(const std::string& metin) override {
    if (panoAtar) throw std::runtime_error("clipboard gone");
    pano = metin;
  }
  std::optional<bool> girisBaslat() override { return giris; }
  void girisBaslatYaz(bool acik) override { giris = acik; }
  std::vector<std::string> acikOffice() override { return {"Word"}; }
  void dosyaSec(std::function<void()> kapandi) override {
    ++paneller;
    kapandi();
  }
  Json aciciDurumu() override {
    Json liste = Json::array();
    for (const char* tur : {"ps", "ai", "id"}) {
      liste.push_back({{"tur", tur}, {"acik", acikGruplar.count(tur) > 0}});
    }
    return liste;
  }
  void aciciYaz(const std::string& tur, bool ac,
                std::function<void(std::optional<std::string>)> bitince) override {
    yazilan.emplace_back(tur, ac);
    if (tur == aciciReddi) return bitince(aciciNedeni);
    if (ac && (tur == "ps" || tur == "ai" || tur == "id")) acikGruplar.insert(tur);
    if (!ac) acikGruplar.erase(tur);
    bitince(std::nullopt);
  }
  void anaIplikte(std::function<void()> is) override {
    std::lock_guard kilitli(kilit_);
    kuyruk_.push_back(std::move(is));
    uyandir_.notify_all();
  }
  std::optional<platform::Image> panodakiGorsel() override { return panoGorsel; }
  void panoyaGorselYaz(const platform::Image& g) override { panoGorsel = g; }
  void gorselSec(std::function<void(std::optional<std::string>)> sonuc) override {
    sonuc(secilecekGorsel);
  }
  void sayfaHazir() override {}

  // Runs the work posted to the main thread, as the main loop would, until
  // `bitti` holds; false when nothing more came for a long while.
  bool isle(const std::function<bool()>& bitti) {
    // The condition is tested before waiting, so a request that was answered immediately returns
    // without needing any posted work.
    while (!bitti()) {
      std::function<void()> is;
      {
        std::unique_lock kilitli(kilit_);
        // The two minutes count from each wait anew, not for the whole search or download; the
        // predicate also guards against spurious wakeups.
        if (!uyandir_.wait_for(kilitli, std::chrono::minutes(2), [&] { return !kuyruk_.empty(); })) {
          return false;
        }
        is = std::move(kuyruk_.front());
        kuyruk_.pop_front();
      }
      // Run with the lock released: work that posts further work would otherwise block on the
      // mutex its own thread holds.
      is();
    }
    return true;
  }

  std::optional<std::vector<std::string>> secilecek;
  std::optional<std::string> secilecekGorsel;
  std::optional<platform::Image> panoGorsel;
  int taramalar = 0;
  int menuler = 0;
  int gorunumler = 0;
  bool masaustuYanitlar = true;  // a file manager and a browser answer
  bool panoAtar = false;         // writing to the clipboard throws
  int paneller = 0;
  std::set<std::string> acikGruplar;
  std::string aciciReddi;  // the group whose opener the system refuses to change
  std::string aciciNedeni = "reddedildi";
  std::vector<std::pair<std::string, bool>> yazilan;
  std::vector<std::pair<std::string, std::string>> olaylar;
  std::vector<std::string> gosterilen, acilanKlasor, adresler;
  std::optional<std::string> pano;
  // Starts as false and not as nothing, so the index shows a login item that exists but is off.
  std::optional<bool> giris = false;

 private:
  Kutuphane& k_;
  std::mutex kilit_;
  std::condition_variable uyandir_;
  std::deque<std::function<void()>> kuyruk_;
};

struct Cevap {
  int sayi = 0;  // how many times the reply function ran
  std::optional<std::string> deger, hata;
  // Without a value this gives JSON null, so a channel error fails the comparison in a test
  // instead of reading an empty optional.
  Json j() const { return Json::parse(deger.value_or("null")); }
};

class KopruTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LANGUAGE", "tr_TR", 1);
    k_ = std::make_unique<Kutuphane>(oturum_.yerler());
    kabuk_ = std::make_unique<KayitKabuk>(*k_);
    kopru_ = std::make_unique<Kopru>(*k_, *kabuk_, "1.2.3");
  }
  void TearDown() override {
    ::unsetenv("LANGUAGE");
    ::unsetenv("GLIFORA_RESOURCES");
    ARAYUZ_EN = false;
  }

  Cevap gonderMetin(const std::optional<std::string>& govde) {
    Cevap c;
    // The callback refers to the local `c`, so this helper fits only requests that are answered
    // before `istek` returns. Those that finish through the main loop need `bekle`.
    kopru_->istek(govde, [&](std::optional<std::string> d, std::optional<std::string> h) {
      ++c.sayi;
      c.deger = std::move(d);
      c.hata = std::move(h);
    });
    EXPECT_EQ(c.sayi, 1) << "every request is answered exactly once: " << govde.value_or("-");
    return c;
  }
  // Goes through text on purpose, so the parsing overload is covered by every request sent this
  // way.
  Cevap gonder(const Json& govde) { return gonderMetin(govde.dump()); }

  // A request whose reply comes later, through the main loop.
  Cevap bekle(const Json& govde) {
    Cevap c;
    // The explicit optional picks the text overload; a plain string could convert to a JSON value
    // just as well and the call would be ambiguous.
    kopru_->istek(std::optional<std::string>(govde.dump()), [&](std::optional<std::string> d, std::optional<std::string> h) {
      ++c.sayi;
      c.deger = std::move(d);
      c.hata = std::move(h);
    });
    // Also works for requests that fail at once, because `isle` looks at the condition first. That
    // lets error tests mix early and late answers.
    EXPECT_TRUE(kabuk_->isle([&] { return c.sayi > 0; })) << "no reply: " << govde;
    EXPECT_EQ(c.sayi, 1) << govde;
    return c;
  }

  // A library folder with these fixtures, added through the panel.
  Json klasorEkle(const std::vector<std::string>& dosyalar, const std::string& ad = "Fontlar") {
    fs::path klasor = oturum_.klasor(ad);
    // The fixtures must be in place before the request is sent, since the scan runs inside it.
    for (const std::string& d : dosyalar) fs::copy_file(test::testVerisi("fonts/" + d), klasor / d);
    kabuk_->secilecek = std::vector<std::string>{klasor.string()};
    return gonder(Json{{"yol", "klasorEkle"}}).j();
  }

  static std::int64_t idOf(const Json& dizin, const std::string& ps) {
    for (const Json& satir : dizin["fontlar"]) {
      // Column 5 holds the name to look for and column 9 is 1 for a removed face. Skipping those
      // rows gives the live face even if a removed one has the same name.
      if (satir[5] == ps && satir[9] == 0) return satir[0];
    }
    return -1;
  }

  // Declared first and so destroyed last: the temporary home is still there while the bridge, the
  // shell and the library go, in that order.
  test::GeciciOturum oturum_;
  std::unique_ptr<Kutuphane> k_;
  std::unique_ptr<KayitKabuk> kabuk_;
  std::unique_ptr<Kopru> kopru_;
};

TEST_F(KopruTest, ChannelErrors) {
  // Covers absent input, JSON that is no object, a "yol" of the wrong type, and names that are
  // nearly right: other case, empty, or with a space at the end.
  const std::pair<std::optional<std::string>, std::string> durumlar[] = {
      {std::nullopt, "istek yok"},
      {"\"dizin\"", "istek yok"},
      {"[\"dizin\"]", "istek yok"},
      {"42", "istek yok"},
      {"{}", "istek yok"},
      {"{\"yol\":5}", "istek yok"},
      {"{\"yol\":null}", "istek yok"},
      {"{\"yol\":\"Dizin\"}", "bilinmeyen istek: Dizin"},
      {"{\"yol\":\"\"}", "bilinmeyen istek: "},
      {"{\"yol\":\"dizin \"}", "bilinmeyen istek: dizin "},
      {"{\"yol\":\"toString\"}", "bilinmeyen istek: toString"},
  };
  for (const auto& [govde, hata] : durumlar) {
    Cevap c = gonderMetin(govde);
    // Exactly one of the two reply values is set: here the error, with no JSON beside it.
    EXPECT_FALSE(c.deger) << govde.value_or("-");
    EXPECT_EQ(c.hata, hata) << govde.value_or("-");
  }
}

// What a handler throws is its request's answer, in the interface language,
// and the bridge goes on.
TEST_F(KopruTest, AHandlerThatThrowsIsAnsweredOnce) {
  kabuk_->panoAtar = true;
  EXPECT_EQ(gonder(Json{{"yol", "kopyala"}, {"metin", "x"}}).j(), (Json{{"hata", "İstek yapılamadı."}}));
  ARAYUZ_EN = true;
  EXPECT_EQ(gonder(Json{{"yol", "kopyala"}, {"metin", "x"}}).j()["hata"],
            "The request could not be carried out.");
  kabuk_->panoAtar = false;
  EXPECT_EQ(gonder(Json{{"yol", "kopyala"}, {"metin", "x"}}).j(), (Json{{"ok", true}}));
  EXPECT_EQ(kabuk_->pano, "x");
}

TEST_F(KopruTest, EmptyLibraryIndex) {
  Cevap c = gonder(Json{{"yol", "dizin"}});
  ASSERT_TRUE(c.deger);
  Json d = c.j();
  std::set<std::string> anahtarlar;
  for (const auto& [a, v] : d.items()) anahtarlar.insert(a);
  // Compares the whole key set, so a key added to or dropped from the index has to be changed here
  // too.
  EXPECT_EQ(anahtarlar,
            (std::set<std::string>{"fontlar", "etkin", "surum", "uygSurum", "ayar",
                                   "ulasilamayan", "okunamayan", "girisBaslat", "dil"}));
  EXPECT_EQ(d["fontlar"], Json::array());
  EXPECT_EQ(d["etkin"], Json::array());
  EXPECT_EQ(d["ulasilamayan"], Json::array());
  EXPECT_EQ(d["okunamayan"], 0);
  // Two different versions: "surum" comes from the library snapshot, "uygSurum" is the text given
  // to the constructor.
  EXPECT_EQ(d["surum"], k_->anlik().surum);
  EXPECT_EQ(d["uygSurum"], "1.2.3");
  EXPECT_EQ(d["girisBaslat"], false);
  EXPECT_EQ(d["ayar"].size(), 8u);
  // The raw setting is "", the effective language follows LANGUAGE.
  EXPECT_EQ(d["ayar"]["dil"], "");
  EXPECT_EQ(d["dil"], "tr");
}

TEST_F(KopruTest, AddFolderScansAndRepliesWithTheIndex) {
  Json d = klasorEkle({"tam.ttf", "yazi.ttf", "font-degil.ttf"});
  EXPECT_EQ(kabuk_->taramalar, 1);
  ASSERT_EQ(d["fontlar"].size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Json& satir = d["fontlar"][i];
    ASSERT_EQ(satir.size(), 12u);
    EXPECT_EQ(satir[0], i);
    EXPECT_EQ(satir[1], (oturum_.kok() / "Fontlar").string());
    EXPECT_EQ(satir[9], 0);
    // The file's size and modification time, for the preview's address.
    EXPECT_GT(satir[10].get<std::int64_t>(), 0);
    EXPECT_GT(satir[11].get<double>(), 0);
  }
  EXPECT_EQ(d["okunamayan"], 1);
  EXPECT_EQ(d["ayar"]["klasorler"], Json::array({(oturum_.kok() / "Fontlar").string()}));

  Json liste = gonder(Json{{"yol", "okunamayan"}}).j();
  ASSERT_EQ(liste["liste"].size(), 1u);
  EXPECT_TRUE(liste["liste"][0].get<std::string>().ends_with("font-degil.ttf"));
}

// Rows carry the typographic names and the own-script sample, when a face
// has any, in an object after the fixed fields.
TEST_F(KopruTest, IndexRowsCarryTypographicNamesAndOwnScriptSamples) {
  fs::copy_file(test::testVerisi("noto/NotoSansOldHungarian-Subset.ttf"),
                oturum_.klasor("Fontlar") / "NotoSansOldHungarian-Subset.ttf");
  Json d = klasorEkle({"bilgi.ttf", "tam.ttf", "simge.ttf", "degisken.ttf"});
  std::string hung, simge;
  for (char32_t c = 0x10C80; c <= 0x10C97; ++c) utf8Ekle(hung, c);
  for (char32_t c = 0xF021; c <= 0xF02A; ++c) utf8Ekle(simge, c);
  const std::map<std::string, Json> beklenen = {
      {"GliforaBilgi-Orta", {{"tipAile", "Glifora Bilgi"}, {"tipStil", "Orta"}}},
      {"NotoSansOldHungarian-Regular", {{"tipAile", "Noto Sans Old Hungarian"}, {"ornek", hung}, {"yazi", "Hung"}}},
      {"GliforaSimge-Regular", {{"ornek", simge}, {"yazi", "Zsym"}}},
      {"GliforaTam-Regular", nullptr},
      {"GliforaDegisken-Bold", nullptr},
  };
  std::size_t bulunan = 0;
  for (const Json& satir : d["fontlar"]) {
    auto b = beklenen.find(satir[5].get<std::string>());
    if (b == beklenen.end()) continue;
    ++bulunan;
    if (b->second.is_null()) {
      EXPECT_EQ(satir.size(), 12u) << satir;
    } else {
      ASSERT_EQ(satir.size(), 13u) << satir;
      EXPECT_EQ(satir[12], b->second);
    }
  }
  EXPECT_EQ(bulunan, beklenen.size());
}

TEST_F(KopruTest, AddFolderCancelledDuplicateAndNested) {
  kabuk_->secilecek = std::nullopt;
  EXPECT_EQ(gonder(Json{{"yol", "klasorEkle"}}).j(), (Json{{"iptal", true}}));
  EXPECT_EQ(kabuk_->taramalar, 0) << "a cancelled panel starts no scan";

  klasorEkle({"tam.ttf"});
  // The same folder again: nothing added, no warning, still a rescan.
  kabuk_->secilecek = std::vector<std::string>{(oturum_.kok() / "Fontlar").string()};
  gonder(Json{{"yol", "klasorEkle"}});
  EXPECT_EQ(kabuk_->taramalar, 2);
  // The exact match is checked before the nesting rule, which is why the same folder raises no
  // warning.
  EXPECT_TRUE(kabuk_->olaylar.empty());

  // A folder inside it is refused with the nesting warning.
  fs::path ic = oturum_.klasor("Fontlar/Alt");
  kabuk_->secilecek = std::vector<std::string>{ic.string()};
  Json d = gonder(Json{{"yol", "klasorEkle"}}).j();
  EXPECT_EQ(kabuk_->taramalar, 3);
  EXPECT_EQ(d["ayar"]["klasorler"].size(), 1u);
  ASSERT_EQ(kabuk_->olaylar.size(), 1u);
  EXPECT_EQ(kabuk_->olaylar[0].first, "uyari");
  // The payload is itself JSON text, so it is parsed before the comparison. Both folders appear by
  // their last path component, "Alt" and "Fontlar".
  EXPECT_EQ(Json::parse(kabuk_->olaylar[0].second),
            "Alt zaten eklenmiş Fontlar klasörüyle iç içe; eklenmedi.");
}

TEST_F(KopruTest, ActivateAndDeactivate) {
  Json d = klasorEkle({"tam.ttf", "yazi.ttf", "kubik.otf"});
  std::int64_t tam = idOf(d, "GliforaTam-Regular"), yazi = idOf(d, "GliforaYazi-Regular");
  ASSERT_GE(tam, 0);
  ASSERT_GE(yazi, 0);

  // The id 999999 belongs to no face. It must drop out quietly, appearing neither among the active
  // faces nor among the errors.
  Json ac = gonder(Json{{"yol", "ac"}, {"idler", {tam, yazi, 999999}}}).j();
  EXPECT_EQ(ac["etkin"], Json::array({tam, yazi}));
  EXPECT_EQ(ac["cakisan"], Json::array());
  EXPECT_EQ(ac["hata"], Json::array());
  // The reply has to match the settings after the activation; the next line makes sure that this
  // is not two empty lists being equal.
  EXPECT_EQ(ac["son"], Json(k_->ayarAnlik().son));
  EXPECT_FALSE(ac["son"].empty());
  EXPECT_EQ(ac["office"], Json::array({"Word"}));

  // Activating nothing new: no office list.
  Json tekrar = gonder(Json{{"yol", "ac"}, {"idler", {tam}}}).j();
  // The face is already active, so nothing was opened, although the shell would still report an
  // office application.
  EXPECT_EQ(tekrar["office"], Json::array());
  // Wrongly typed ids count as an empty list.
  for (Json idler : {Json("0"), Json({tam, "x"}), Json({1.5}), Json::object()}) {
    // The mixed list holds the valid id `tam` beside a text. If the valid part were used, nothing
    // visible would change here, because both faces are active; the size check guards against a
    // closing.
    Json j = gonder(Json{{"yol", "ac"}, {"idler", idler}}).j();
    EXPECT_EQ(j["office"], Json::array()) << idler;
    EXPECT_EQ(j["etkin"].size(), 2u);
  }

  // An empty list deactivates nothing; a list deactivates those.
  EXPECT_EQ(gonder(Json{{"yol", "kapat"}, {"idler", Json::array()}}).j()["etkin"].size(), 2u);
  EXPECT_EQ(gonder(Json{{"yol", "kapat"}, {"idler", {tam}}}).j()["etkin"], Json::array({yazi}));
  // Without a proper list every active face goes.
  for (Json govde : {Json{{"yol", "kapat"}}, Json{{"yol", "kapat"}, {"idler", {"x"}}}}) {
    // Both faces are activated again in every pass, since the pass before has closed everything
    // and the check would hold without any work.
    gonder(Json{{"yol", "ac"}, {"idler", {tam, yazi}}});
    EXPECT_EQ(gonder(govde).j()["etkin"], Json::array()) << govde;
  }
}

TEST_F(KopruTest, RemovingAFolderDeactivatesItsFacesAndLeavesTombstones) {
  Json d = klasorEkle({"tam.ttf"});
  klasorEkle({"yazi.ttf"}, "Diger");
  // Both ids are taken from one index that knows both folders; the reply to the second folder was
  // not kept.
  d = gonder(Json{{"yol", "dizin"}}).j();
  std::int64_t tam = idOf(d, "GliforaTam-Regular"), yazi = idOf(d, "GliforaYazi-Regular");
  gonder(Json{{"yol", "ac"}, {"idler", {tam, yazi}}});

  std::string klasor = (oturum_.kok() / "Fontlar").string();
  Json sonra = gonder(Json{{"yol", "klasorKaldir"}, {"klasor", klasor}}).j();
  // Only the face whose root is the removed folder is closed; the one from the other folder stays
  // active through the rescan.
  EXPECT_EQ(sonra["etkin"], Json::array({yazi}));
  EXPECT_EQ(sonra["ayar"]["klasorler"], Json::array({(oturum_.kok() / "Diger").string()}));
  // The row of the removed face stays in place with its last column at 1, so the other face keeps
  // its id and its position.
  EXPECT_EQ(sonra["fontlar"][tam][9], 1) << "a removed folder's face is a tombstone";
  EXPECT_EQ(sonra["fontlar"][yazi][9], 0);

  // Without a folder only the rescan runs.
  int once = kabuk_->taramalar;
  // A folder of the wrong type removes nothing but still scans. Together with the plain scan
  // request that makes the two extra scans.
  gonder(Json{{"yol", "klasorKaldir"}, {"klasor", 7}});
  gonder(Json{{"yol", "tara"}});
  EXPECT_EQ(kabuk_->taramalar, once + 2);
}

TEST_F(KopruTest, SettingsAreAppliedKeyByKey) {
  ASSERT_EQ(gonder(Json{{"yol", "ayarYaz"}}).j()["ok"], true);
  ASSERT_EQ(gonder(Json{{"yol", "ayarYaz"}, {"ayar", "x"}}).j()["ok"], true);
  EXPECT_EQ(kabuk_->menuler, 0);

  Json ayar = {
      {"yontem", "kopya"},
      {"cikistaKapat", true},
      {"dil", "en"},
      {"yildiz", {"A", "B"}},
      {"arayuz", {{"metin", "Merhaba"}}},
      {"klasorler", {"/elle"}},
      {"son", {"X"}},
      {"girisBaslat", true},
      {"koleksiyonlar",
       {{{"ad", "Büyük"}, {"renk", "#AbCdEf"}, {"aileler", {"Glifora Tam"}}},
        {{"ad", "Üç"}, {"renk", "#abc"}},
        {{"ad", "Renksiz"}},
        {{"renk", "#123456"}},
        7,
        {{"ad", "Sayı"}, {"renk", 5}, {"aileler", {"A", 3}}}}},
  };
  EXPECT_EQ(gonder(Json{{"yol", "ayarYaz"}, {"ayar", ayar}}).j()["ok"], true);
  Ayarlar a = k_->ayarAnlik();
  EXPECT_EQ(a.yontem, "kopya");
  EXPECT_TRUE(a.cikistaKapat);
  EXPECT_EQ(a.dil, "en");
  EXPECT_EQ(a.yildiz, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(a.arayuz, (std::map<std::string, std::string>{{"metin", "Merhaba"}}));
  EXPECT_TRUE(a.klasorler.empty()) << "folders change only through the panel";
  EXPECT_TRUE(a.son.empty());
  EXPECT_EQ(kabuk_->giris, true);
  EXPECT_TRUE(ARAYUZ_EN);
  EXPECT_EQ(kabuk_->menuler, 1);
  ASSERT_EQ(a.koleksiyonlar.size(), 4u);
  EXPECT_EQ(a.koleksiyonlar[0], (Koleksiyon{"Büyük", "#AbCdEf", {"Glifora Tam"}}));
  EXPECT_EQ(a.koleksiyonlar[1], (Koleksiyon{"Üç", "#2ec4b6", {}}));
  EXPECT_EQ(a.koleksiyonlar[2], (Koleksiyon{"Renksiz", "#2ec4b6", {}}));
  EXPECT_EQ(a.koleksiyonlar[3], (Koleksiyon{"Sayı", "#2ec4b6", {}}));

  // Values outside their sets are ignored; the key "dil" still rebuilds the menus.
  gonder(Json{{"yol", "ayarYaz"},
              {"ayar",
               {{"yontem", "copy"},
                {"dil", "de"},
                {"cikistaKapat", "evet"},
                {"yildiz", {"A", 1}},
                {"arayuz", {{"a", 1}}}}}});
  Ayarlar b = k_->ayarAnlik();
  EXPECT_EQ(b.yontem, "kopya");
  EXPECT_EQ(b.dil, "en");
  EXPECT_TRUE(b.cikistaKapat);
  EXPECT_EQ(b.yildiz, a.yildiz);
  EXPECT_EQ(b.arayuz, a.arayuz);
  EXPECT_EQ(kabuk_->menuler, 2);

  // Back to the system's language (Turkish here).
  gonder(Json{{"yol", "ayarYaz"}, {"ayar", {{"dil", ""}}}});
  EXPECT_FALSE(ARAYUZ_EN);
  EXPECT_EQ(gonder(Json{{"yol", "dizin"}}).j()["dil"], "tr");
}

// The page changes its copy of the stars and collections and sends the copy
// it started from too: what the command line changed meanwhile stays, and
// the reply gives the page the lists as they now stand.
TEST_F(KopruTest, StarsAndCollectionsFromAStalePageKeepAnotherProcessesChanges) {
  gonder(Json{
      {"yol", "ayarYaz"},
      {"ayar", {{"yildiz", {"A"}}, {"koleksiyonlar", {{{"ad", "Dergi"}, {"aileler", {"A"}}}}}}}});
  {
    Kutuphane komut(oturum_.yerler());
    komut.ayarDegistir([](Ayarlar& a) {
      a.yildiz.push_back("X");
      a.koleksiyonlar.at(0).aileler.push_back("X");
    });
  }
  const Json onceki = {
      {"yildiz", {"A"}},
      {"koleksiyonlar", {{{"ad", "Dergi"}, {"renk", "#2ec4b6"}, {"aileler", {"A"}}}}}};
  const Json cevap =
      gonder(Json{{"yol", "ayarYaz"},
                  {"ayar",
                   {{"yildiz", {"A", "B"}},
                    {"koleksiyonlar",
                     {{{"ad", "Dergi"}, {"renk", "#2ec4b6"}, {"aileler", {"A", "B"}}}}}}},
                  {"onceki", onceki}})
          .j();
  const Ayarlar a = Kutuphane(oturum_.yerler()).ayarAnlik();
  EXPECT_EQ(a.yildiz, (std::vector<std::string>{"A", "X", "B"}));
  ASSERT_EQ(a.koleksiyonlar.size(), 1u);
  EXPECT_EQ(a.koleksiyonlar[0].aileler, (std::vector<std::string>{"A", "X", "B"}));
  EXPECT_EQ(cevap["ok"], true);
  EXPECT_EQ(cevap["yildiz"], Json({"A", "X", "B"}));
  EXPECT_EQ(cevap["koleksiyonlar"][0]["aileler"], Json({"A", "X", "B"}));

  // Without the copy it started from, the page's list is taken as it is.
  gonder(Json{{"yol", "ayarYaz"}, {"ayar", {{"yildiz", {"B"}}}}});
  EXPECT_EQ(k_->ayarAnlik().yildiz, std::vector<std::string>{"B"});
}

TEST_F(KopruTest, DesktopRequestsAlwaysAcknowledge) {
  Json d = klasorEkle({"tam.ttf"});
  std::int64_t tam = idOf(d, "GliforaTam-Regular");
  const Json istekler[] = {
      {{"yol", "goster"}, {"id", tam}},
      {{"yol", "goster"}, {"id", 99999}},
      {{"yol", "goster"}, {"id", -1}},
      {{"yol", "goster"}, {"id", 18446744073709551615ull}},
      {{"yol", "goster"}, {"id", 1e300}},
      {{"yol", "goster"}, {"id", std::to_string(tam)}},
      {{"yol", "goster"}},
      {{"yol", "klasorGoster"}, {"klasor", "/bir/yer"}},
      {{"yol", "klasorGoster"}, {"klasor", false}},
      {{"yol", "klasorGoster"}, {"klasor", (oturum_.kok() / "Fontlar").string()}},
      {{"yol", "klasorGoster"}, {"klasor", (oturum_.kok() / "Fontlar/tam.ttf").string()}},
      {{"yol", "kopyala"}, {"metin", "Ağ"}},
      {{"yol", "kopyala"}, {"metin", 5}},
      {{"yol", "webAc"}, {"adres", "https://fonts.example/aile?x=1"}},
      {{"yol", "webAc"}, {"adres", "http://fonts.example/"}},
      {{"yol", "webAc"}, {"adres", "https://"}},
      {{"yol", "webAc"}, {"adres", "https://a b"}},
      {{"yol", "webAc"}, {"adres", "javascript:alert(1)"}},
      {{"yol", "webAc"}, {"adres", "http://"}},
      {{"yol", "webAc"}, {"adres", "ftp://fonts.example/"}},
      {{"yol", "webAc"}, {"adres", "HTTP://fonts.example/"}},
  };
  for (const Json& i : istekler) EXPECT_EQ(gonder(i).deger, TAMAM) << i;
  // "klasorGoster" opens folders only: a file is shown in its folder, a
  // missing path is nothing.
  const std::string dosya = (oturum_.kok() / "Fontlar/tam.ttf").string();
  EXPECT_EQ(kabuk_->gosterilen, (std::vector<std::string>{dosya, dosya}));
  EXPECT_EQ(kabuk_->acilanKlasor, std::vector<std::string>{(oturum_.kok() / "Fontlar").string()});
  EXPECT_EQ(kabuk_->pano, "") << "a wrongly typed text copies the empty text";
  // Web addresses open, plain http too (the browser warns about it itself).
  EXPECT_EQ(kabuk_->adresler, (std::vector<std::string>{"https://fonts.example/aile?x=1", "http://fonts.example/"}));
}

TEST_F(KopruTest, DocumentPanelAndOpeners) {
  EXPECT_EQ(gonder(Json{{"yol", "dosyaSec"}}).deger, TAMAM);
  EXPECT_EQ(kabuk_->paneller, 1);

  EXPECT_EQ(gonder(Json{{"yol", "acicilar"}}).j()["liste"][2]["acik"], false);
  // A change the system refused says why, beside the status as it stands.
  kabuk_->aciciReddi = "ps";
  // The reply has both parts: the reason, and the list in which the group is still off.
  Json ret = gonder(Json{{"yol", "aciciYaz"}, {"tur", "ps"}, {"acik", true}}).j();
  EXPECT_EQ(ret["hata"], "reddedildi");
  EXPECT_EQ(ret["liste"][0]["acik"], false);
  kabuk_->aciciReddi.clear();
  // Empties the log, which also holds the refused attempt, so that the comparison below covers the
  // later requests alone.
  kabuk_->yazilan.clear();
  // The reply to a change is the status read after it.
  Json sonra = gonder(Json{{"yol", "aciciYaz"}, {"tur", "id"}, {"acik", true}}).j();
  EXPECT_EQ(sonra["liste"][2]["tur"], "id");
  EXPECT_EQ(sonra["liste"][2]["acik"], true);
  // Missing or wrongly typed arguments take their defaults: "" and false.
  gonder(Json{{"yol", "aciciYaz"}});
  gonder(Json{{"yol", "aciciYaz"}, {"tur", 3}, {"acik", "evet"}});
  gonder(Json{{"yol", "aciciYaz"}, {"tur", "id"}, {"acik", 1}});
  using Yazim = std::pair<std::string, bool>;
  // The last entry is the request with "acik" as the number 1: that is no boolean, so it counts as
  // false and switches off the group opened before.
  EXPECT_EQ(kabuk_->yazilan,
            (std::vector<Yazim>{{"id", true}, {"", false}, {"", false}, {"id", false}}));
  EXPECT_EQ(gonder(Json{{"yol", "acicilar"}}).j()["liste"][2]["acik"], false);
}

std::string resim(const std::string& ad) { return test::testVerisi("images/" + ad).string(); }

const char* const PNG_ADRESI = "data:image/png;base64,iVBOR";

TEST_F(KopruTest, ImageSearchGivesTheTextAndLibraryFaces) {
  Json d = klasorEkle({"tam.ttf", "yazi.ttf", "kubik.otf"});
  std::set<std::int64_t> kutuphane;
  for (const Json& satir : d["fontlar"]) kutuphane.insert(satir[0].get<std::int64_t>());

  Json j = bekle(Json{{"yol", "bufont"}, {"gorsel", resim("satir.png")}}).j();
  std::set<std::string> anahtarlar;
  for (const auto& [a, v] : j.items()) anahtarlar.insert(a);
  EXPECT_EQ(anahtarlar, (std::set<std::string>{"metin", "metinGuveni", "kirpik", "kirpikSiki",
                                              "adaylar", "web"}));
  EXPECT_EQ(j["metin"], "Hamburgefonts");
  EXPECT_TRUE(j["kirpik"].get<std::string>().starts_with(PNG_ADRESI));
  EXPECT_TRUE(j["kirpikSiki"].get<std::string>().starts_with(PNG_ADRESI));
  ASSERT_FALSE(j["adaylar"].empty());
  for (const Json& aday : j["adaylar"]) {
    EXPECT_TRUE(kutuphane.contains(aday[0].get<std::int64_t>())) << aday;
    EXPECT_LE(aday[1].get<float>(), 1.0f);
  }
  EXPECT_EQ(j["web"], Json::array()) << "no web catalog is part of the program yet";

  // Without a picture of its own the search takes the last one again; the
  // text given reaches the finder as its first 60 characters.
  std::string uzun;
  while (uzun.size() < 100) uzun += "Hamburgefonts";
  j = bekle(Json{{"yol", "bufont"}, {"metin", uzun}, {"internet", false}}).j();
  EXPECT_EQ(j["metin"], uzun.substr(0, 60));
  EXPECT_FALSE(j["adaylar"].empty());

  // A missing file is unreadable, even with an earlier picture stored.
  EXPECT_EQ(bekle(Json{{"yol", "bufont"}, {"gorsel", resim("yok.png")}}).j(),
            (Json{{"hata", "Görsel okunamadı."}}));

  // The stored picture goes to the clipboard at its own size.
  kabuk_->panoGorsel.reset();
  EXPECT_EQ(gonder(Json{{"yol", "bfPanoya"}}).deger, TAMAM);
  ASSERT_TRUE(kabuk_->panoGorsel);
  const std::optional<BuFont::Gorsel> satir = BuFont::gorselOku(resim("satir.png"));
  ASSERT_TRUE(satir);
  EXPECT_EQ(kabuk_->panoGorsel->width, satir->width);
  EXPECT_EQ(kabuk_->panoGorsel->height, satir->height);

  // A picture from the clipboard.
  j = bekle(Json{{"yol", "bufont"}, {"pano", true}}).j();
  EXPECT_EQ(j["metin"], "Hamburgefonts");
}

TEST_F(KopruTest, ImageSearchErrors) {
  const std::string gorselYok = "Görsel okunamadı.";
  const std::string yaziYok =
      "Görselde okunabilir bir yazı bulunamadı. Yazıya yakın kırpıp yeniden dene.";
  const std::string panoBos =
      "Panoda görsel yok. Ekran görüntüsünü panoya kopyalayıp yeniden dene.";
  // Nothing on the clipboard while a picture path is given: the path counts.
  const std::pair<Json, std::string> durumlar[] = {
      {{{"yol", "bufont"}}, gorselYok},
      {{{"yol", "bufont"}, {"gorsel", 5}, {"pano", "evet"}}, gorselYok},
      {{{"yol", "bufont"}, {"gorsel", resim("degil.png")}}, gorselYok},
      {{{"yol", "bufont"}, {"gorsel", test::testVerisi("images").string()}}, gorselYok},
      {{{"yol", "bufont"}, {"pano", true}}, panoBos},
      {{{"yol", "bufont"}, {"gorsel", resim("yazisiz.png")}, {"pano", true}}, yaziYok},
      // A search without a result stores no picture.
      {{{"yol", "bufont"}}, gorselYok},
  };
  for (const auto& [istek, hata] : durumlar) {
    EXPECT_EQ(bekle(istek).j(), (Json{{"hata", hata}})) << istek;
  }
  // Nothing stored: nothing goes to the clipboard.
  EXPECT_EQ(gonder(Json{{"yol", "bfPanoya"}}).deger, TAMAM);
  EXPECT_FALSE(kabuk_->panoGorsel);
}

// With English chosen every failure the page shows is English: the
// finder's, the downloader's, the nesting warning, a refused opener.
TEST_F(KopruTest, FailuresInTheInterfaceLanguage) {
  ARAYUZ_EN = true;
  const std::pair<Json, std::string> durumlar[] = {
      {{{"yol", "bufont"}, {"gorsel", resim("yok.png")}}, "The image could not be read."},
      {{{"yol", "bufont"}, {"pano", true}},
       "No image on the clipboard. Copy a screenshot to the clipboard and try again."},
      {{{"yol", "bufont"}, {"gorsel", resim("yazisiz.png")}},
       "No readable text was found in the image. Crop it close to the text and try again."},
      {{{"yol", "webIndir"}, {"aile", "a/b"}}, "No family name."},
      {{{"yol", "webIndir"}, {"aile", "Inter"}},
       "The library folder cannot be reached. Connect the disk and try again."},
      {{{"yol", "yuzBilgi"}, {"id", 999999}}, "The font was not found."},
  };
  for (const auto& [istek, hata] : durumlar) {
    EXPECT_EQ(bekle(istek).j(), (Json{{"hata", hata}})) << istek;
  }

  klasorEkle({"tam.ttf"});
  kabuk_->secilecek = std::vector<std::string>{oturum_.klasor("Fontlar/Alt").string()};
  gonder(Json{{"yol", "klasorEkle"}});
  ASSERT_EQ(kabuk_->olaylar.size(), 1u);
  EXPECT_EQ(Json::parse(kabuk_->olaylar[0].second),
            "Alt is nested with Fontlar, a folder already added; it was not added.");

  // No file manager or browser answers: said, not swallowed.
  kabuk_->masaustuYanitlar = false;
  EXPECT_EQ(gonder(Json{{"yol", "klasorGoster"}, {"klasor", oturum_.kok().string()}}).j(),
            (Json{{"hata", "No file manager could be opened."}}));
  EXPECT_EQ(gonder(Json{{"yol", "webAc"}, {"adres", "https://example.org/"}}).j(),
            (Json{{"hata", "No web browser could be opened."}}));
  EXPECT_EQ(gonder(Json{{"yol", "webAc"}, {"adres", "file:///etc/passwd"}}).deger, TAMAM)
      << "an address that is not opened at all is no failure of the desktop";

  // The reasons the shell gives for a refused opener, as it words them.
  for (const std::string& neden :
       {std::string("Masaüstü bu programı tanımıyor (masaüstü kaydı yok); sistem onu açıcı yapmadı."),
        std::string("Sistem açıcıyı değiştirmedi: /ev/.config/mimeapps.list yazılamadı.")}) {
    kabuk_->aciciReddi = "ps";
    kabuk_->aciciNedeni = neden;
    Json j = bekle(Json{{"yol", "aciciYaz"}, {"tur", "ps"}, {"acik", true}}).j();
    ASSERT_TRUE(j["hata"].is_string());
    EXPECT_NE(j["hata"], neden);
    EXPECT_EQ(j["hata"].get<std::string>().find_first_of("çğıöşü"), std::string::npos) << j["hata"];
  }
}

TEST_F(KopruTest, ImagePanel) {
  kabuk_->secilecekGorsel = "/resimler/a b.png";
  EXPECT_EQ(gonder(Json{{"yol", "gorselSec"}}).j(), (Json{{"yol", "/resimler/a b.png"}}));
  // With no value set the panel counts as cancelled, and the page gets an empty path.
  kabuk_->secilecekGorsel.reset();
  EXPECT_EQ(gonder(Json{{"yol", "gorselSec"}}).j(), (Json{{"yol", ""}}));
}

TEST_F(KopruTest, DownloadLandsAFamilyInTheLibrary) {
  platform::TestHttpServer sunucu;
  ASSERT_TRUE(sunucu.running());
  ::setenv("GLIFORA_GOOGLE_FONTS_LIST", sunucu.origin().c_str(), 1);
  ::setenv("GLIFORA_GOOGLE_FONTS_STATIC", "127.0.0.1", 1);
  // Publishes what the download service would answer for one family: links to the font files on
  // this server, and a licence text that is contained in the list itself.
  auto liste = [&](const std::string& aile, const std::vector<std::string>& dosyalar) {
    Json refs = Json::array();
    for (const std::string& d : dosyalar) {
      refs.push_back({{"filename", d}, {"url", sunucu.origin() + "/f/" + d}});
    }
    Json govde = {{"manifest", {{"fileRefs", refs}, {"files", {{{"filename", "OFL.txt"}, {"contents", "OFL"}}}}}}};
    // The body begins with a line that is not JSON, which the downloader has to get past. The
    // family name has a space, so it is percent-encoded in the path.
    sunucu.serve("/download/list?family=" + platform::percentEncoded(aile),
                 {200, ")]}'\n" + govde.dump()});
  };
  liste("Deneme Aile", {"DenemeAile-Regular.ttf", "DenemeAile-Italic.ttf"});
  sunucu.serve("/f/DenemeAile-Regular.ttf", {200, platform::testFileBytes(test::testVerisi("fonts/tam.ttf"))});
  sunucu.serve("/f/DenemeAile-Italic.ttf",
               {200, platform::testFileBytes(test::testVerisi("fonts/tam-italik.ttf"))});

  // Before any library folder exists there is nowhere to put it.
  const std::string ulasilamiyor = "Kütüphane klasörüne ulaşılamıyor. Diski takıp yeniden dene.";
  // The library has no folder yet, so no target can be chosen and the answer comes before any
  // download starts.
  EXPECT_EQ(bekle(Json{{"yol", "webIndir"}, {"aile", "Deneme Aile"}}).j(),
            (Json{{"hata", ulasilamiyor}}));

  klasorEkle({"yazi.ttf"});
  // The JSON null stands for a request without the key. The others are an empty name, two that
  // would be no plain folder name, and a number.
  for (const Json& aile : {Json(), Json(""), Json("a/b"), Json(".."), Json(7)}) {
    Json istek = {{"yol", "webIndir"}};
    if (!aile.is_null()) istek["aile"] = aile;
    EXPECT_EQ(bekle(istek).j(), (Json{{"hata", "Aile adı yok."}})) << istek;
  }
  // The refused names must have left no trace on the disk, not even the parent folder for
  // downloads.
  EXPECT_FALSE(fs::exists(oturum_.kok() / "Fontlar" / "Google Fonts"));
  // The downloader's own message, here for a family the service does not know.
  EXPECT_EQ(bekle(Json{{"yol", "webIndir"}, {"aile", "Foo"}}).j(),
            (Json{{"hata", "Google Fonts'ta Foo bulunamadı."}}));

  // Remembered before the request, because adding the folder has already caused a scan; the
  // download may add exactly one more.
  const int taramalar = kabuk_->taramalar;
  Json d = bekle(Json{{"yol", "webIndir"}, {"aile", "Deneme Aile"}}).j();
  EXPECT_EQ(kabuk_->taramalar, taramalar + 1);
  // Counts the two fonts; the licence file is written too but is not part of the number.
  EXPECT_EQ(d["indirilen"], 2);
  EXPECT_EQ(d["aile"], "Deneme Aile");
  EXPECT_EQ(d["uygSurum"], "1.2.3") << "the page index carries the three keys";
  const fs::path klasor = oturum_.kok() / "Fontlar" / "Google Fonts" / "Deneme Aile";
  // Both ids must be known to the library after the scan and lead to files in the family's own
  // folder.
  ASSERT_EQ(d["idler"].size(), 2u);
  for (const Json& id : d["idler"]) {
    auto yuz = k_->yuz(id.get<std::int64_t>());
    ASSERT_TRUE(yuz);
    EXPECT_EQ(fs::path(yuz->yol).parent_path(), klasor);
  }
  EXPECT_EQ(d["etkin"], Json::array()) << "a download activates nothing";
  // This file was never fetched by address: its text came with the list.
  EXPECT_TRUE(fs::exists(klasor / "OFL.txt"));

  ::unsetenv("GLIFORA_GOOGLE_FONTS_LIST");
  ::unsetenv("GLIFORA_GOOGLE_FONTS_STATIC");
}

// The details of a face: the font's own records beside the index's, every
// key the panel reads; a face that is not there or whose file has gone is
// said so.
TEST_F(KopruTest, FaceDetails) {
  Json d = klasorEkle({"bilgi.ttf", "koleksiyon.ttc", "degisken.ttf"});
  const std::int64_t bilgi = idOf(d, "GliforaBilgi-Orta");
  ASSERT_GE(bilgi, 0);
  Json j = bekle(Json{{"yol", "yuzBilgi"}, {"id", bilgi}}).j();
  ASSERT_TRUE(j.contains("bilgi")) << j;
  const Json& b = j["bilgi"];
  std::set<std::string> anahtarlar;
  for (const auto& [a, v] : b.items()) anahtarlar.insert(a);
  EXPECT_EQ(anahtarlar,
            (std::set<std::string>{"id", "aile", "stil", "tamAd", "ps", "tipAile", "tipStil", "surum",
                                   "tasarimci", "tasarimciAdres", "uretici", "satici", "telif",
                                   "lisans", "lisansAdres", "aciklama", "yol", "bicim", "degisken",
                                   "boyut", "glifSayisi", "birimEm", "yazilar", "bloklar", "tr",
                                   "eksik", "diller", "ozellikler", "eksenler", "ornekler"}));
  EXPECT_EQ(b["id"], bilgi);
  EXPECT_EQ(b["aile"], "Glifora Bilgi Orta");
  EXPECT_EQ(b["tipAile"], "Glifora Bilgi");
  EXPECT_EQ(b["tipStil"], "Orta");
  EXPECT_EQ(b["tasarimci"], "Ada Tasarımcı");
  EXPECT_EQ(b["satici"], "GLFR");
  EXPECT_EQ(b["bicim"], "TrueType");
  EXPECT_EQ(b["degisken"], false);
  EXPECT_EQ(b["yol"], (oturum_.kok() / "Fontlar" / "bilgi.ttf").string());
  EXPECT_EQ(b["tr"], "yok");
  EXPECT_EQ(b["ozellikler"], Json::array({"kern", "liga", "ss01"}));
  EXPECT_EQ(b["yazilar"][0], (Json{{"kod", "Latn"}, {"ad", "Latin"}, {"sayi", 8}}));
  EXPECT_EQ(b["bloklar"], Json::array({Json{{"ad", "Basic Latin"}, {"sayi", 9}}}));

  // A face of a collection says its place; a named instance its axes.
  Json kalin = bekle(Json{{"yol", "yuzBilgi"}, {"id", idOf(d, "GliforaKoleksiyon-Bold")}}).j()["bilgi"];
  EXPECT_EQ(kalin["koleksiyonSirasi"], 1);
  EXPECT_EQ(kalin["stil"], "Bold");
  Json ornek = bekle(Json{{"yol", "yuzBilgi"}, {"id", idOf(d, "GliforaDegisken-Light")}}).j()["bilgi"];
  EXPECT_EQ(ornek["stil"], "Light");
  EXPECT_EQ(ornek["degisken"], true);
  EXPECT_EQ(ornek["eksenler"], Json::array({Json{{"etiket", "wght"}, {"ad", "Weight"}, {"en", 300.0},
                                                 {"varsayilan", 400.0}, {"cok", 700.0}}}));
  ASSERT_EQ(ornek["ornekler"].size(), 3u);
  EXPECT_EQ(ornek["ornekler"][2], (Json{{"ad", "Bold"}, {"koordinatlar", {{"wght", 700.0}}}}));

  const std::string yok = "Font bulunamadı.";
  for (const Json& id : {Json(999999), Json(-1), Json("0"), Json(nullptr)}) {
    EXPECT_EQ(bekle(Json{{"yol", "yuzBilgi"}, {"id", id}}).j(), (Json{{"hata", yok}})) << id;
  }
  EXPECT_EQ(bekle(Json{{"yol", "yuzBilgi"}}).j(), (Json{{"hata", yok}}));
  fs::remove(oturum_.kok() / "Fontlar" / "bilgi.ttf");
  EXPECT_EQ(bekle(Json{{"yol", "yuzBilgi"}, {"id", bilgi}}).j(), (Json{{"hata", "Font dosyası okunamadı."}}));
  // After a scan the face is a tombstone.
  gonder(Json{{"yol", "tara"}});
  EXPECT_EQ(bekle(Json{{"yol", "yuzBilgi"}, {"id", bilgi}}).j(), (Json{{"hata", yok}}));
}

// The glyph list of a face, a page at a time: each glyph's name, the code
// points that map to it and their Unicode names.
TEST_F(KopruTest, GlyphList) {
  Json d = klasorEkle({"tam.ttf", "simge.ttf"});
  const std::int64_t tam = idOf(d, "GliforaTam-Regular");
  Json j = bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", 0}, {"adet", 2}}).j();
  EXPECT_EQ(j, Json::parse(R"({"toplam":22,"glifler":[
      {"gid":0,"ad":".notdef","kodlar":[],"adlar":[]},
      {"gid":1,"ad":"A","kodlar":[65],"adlar":["LATIN CAPITAL LETTER A"]}]})"));
  j = bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", 13}, {"adet", 1}}).j();
  EXPECT_EQ(j["glifler"][0]["kodlar"], Json::array({0x11E}));
  EXPECT_EQ(j["glifler"][0]["adlar"], Json::array({"LATIN CAPITAL LETTER G WITH BREVE"}));
  // Past the end there are none; too many asked are cut to 1024 and to the
  // face's glyphs; wrongly typed numbers are the defaults (from 0, 1024).
  EXPECT_EQ(bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", 22}, {"adet", 5}}).j()["glifler"], Json::array());
  EXPECT_EQ(bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", 20}, {"adet", 99999}}).j()["glifler"].size(), 2u);
  EXPECT_EQ(bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", "x"}, {"adet", -3}}).j()["glifler"].size(), 0u);
  EXPECT_EQ(bekle(Json{{"yol", "glifler"}, {"id", tam}, {"bas", "x"}}).j()["glifler"].size(), 22u);
  const Json simge = bekle(Json{{"yol", "glifler"}, {"id", idOf(d, "GliforaSimge-Regular")}, {"bas", 1}, {"adet", 1}}).j();
  EXPECT_EQ(simge["glifler"][0]["kodlar"], Json::array({0xF021}));
  EXPECT_EQ(bekle(Json{{"yol", "glifler"}, {"id", 424242}}).j(), (Json{{"hata", "Font bulunamadı."}}));
}

// "More like this": the library faces nearest to a face, by the similarity
// `glifora-cli similar` uses, other families first and the face itself left
// out, answered from a worker thread.
TEST_F(KopruTest, FacesLikeAFace) {
  // The network alone among the resources: the shipped catalogs would have
  // thousands of prototypes computed first.
  const fs::path ag = platform::resourceDir() / "fontag.onnx";
  if (!fs::exists(ag)) GTEST_SKIP() << "fontag.onnx is missing from the resources";
  const fs::path kaynaklar = oturum_.klasor("kaynaklar");
  fs::copy_file(ag, kaynaklar / "fontag.onnx");
  ::setenv("GLIFORA_RESOURCES", kaynaklar.c_str(), 1);
  if (!FontAg::shared().hazir()) GTEST_SKIP() << "the network was loaded without its file";
  fs::path klasor = oturum_.klasor("Sistem");
  for (const auto& [aile, stil] : std::vector<std::pair<std::string, std::string>>{
           {"DejaVu Sans", "Book"}, {"DejaVu Sans", "Bold"}, {"DejaVu Serif", "Book"}, {"Liberation Serif", "Regular"}}) {
    const fs::path dosya = platform::systemFontFile(aile, stil);
    if (dosya.empty()) GTEST_SKIP() << aile << " is not installed";
    fs::copy_file(dosya, klasor / dosya.filename());
  }
  kabuk_->secilecek = std::vector<std::string>{klasor.string()};
  Json d = gonder(Json{{"yol", "klasorEkle"}}).j();
  const std::int64_t sans = idOf(d, "DejaVuSans");
  ASSERT_GE(sans, 0);
  Json j = bekle(Json{{"yol", "benzer"}, {"id", sans}}).j();
  std::set<std::string> anahtarlar;
  for (const auto& [a, v] : j.items()) anahtarlar.insert(a);
  EXPECT_EQ(anahtarlar, (std::set<std::string>{"yuzler", "web"})) << j;
  ASSERT_EQ(j["yuzler"].size(), 3u) << j;
  const auto beklenen = BuFont::shared().benzerler(sans, *k_->anlik().yuzler, 30);
  ASSERT_TRUE(beklenen);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(j["yuzler"][i][0], (*beklenen)[i].first);
    EXPECT_FLOAT_EQ(j["yuzler"][i][1].get<float>(), (*beklenen)[i].second);
    EXPECT_NE(j["yuzler"][i][0], sans);
  }
  EXPECT_EQ(j["yuzler"][2][0], idOf(d, "DejaVuSans-Bold")) << "its own family comes last";
  EXPECT_EQ(j["web"], Json::array()) << "this bridge reads no web catalog";

  EXPECT_EQ(bekle(Json{{"yol", "benzer"}, {"id", 77777}}).j(), (Json{{"hata", "Font bulunamadı."}}));
}

TEST_F(KopruTest, HugeMessagesAreAnswered) {
  std::string metin(8 << 20, 'a');
  // Ends the 8 MiB text with a two-byte letter, a quote and a line break, so a cut or a wrongly
  // escaped end would show in the comparison.
  metin += "ğ\"\n";
  gonder(Json{{"yol", "kopyala"}, {"metin", metin}});
  EXPECT_EQ(kabuk_->pano, metin);

  Json idler = Json::array();
  // The library is empty in this test, so none of the 200000 ids can match a face, and the reply
  // must show no active one.
  for (int i = 0; i < 200000; ++i) idler.push_back(i * 7);
  Json ac = gonder(Json{{"yol", "ac"}, {"idler", idler}}).j();
  EXPECT_EQ(ac["etkin"], Json::array());

  // Deep nesting is refused by the parser without harm.
  std::string derin =
      "{\"yol\":\"dizin\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The brackets are balanced, so this is valid JSON, and the extra key does not keep "dizin" from
  // answering. The next message never closes its brackets, fails to parse and gets the channel
  // error.
  EXPECT_TRUE(gonderMetin(derin).deger);
  EXPECT_EQ(gonderMetin(std::string(100000, '[')).hata, "istek yok");
}

}  // namespace
}  // namespace glifora
