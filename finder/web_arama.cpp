// The finder's search of the web catalogs: families the user does not have,
// drawn from the outline catalogs that ship with the program ("webdizin",
// Google Fonts families, prefix "gf"; "katalog", other free sources, prefix
// "kt").
//
// Per catalog the recognised text is drawn in each family's first face, and
// in the other faces of the 60 families that came first, and compared on a
// small grid; the best face of each of the best 40 families, plus the most
// similar face of up to 30 families that the embedding model likes, are
// scored like library faces on the large grid with word signatures, letters
// and spellings; the shape score is blended with the embedding similarity.
// A family's styles are faces of one name, so both passes cost about as much
// however many styles the catalog holds.
// Families whose outlines take too long to draw are measured once per run
// and never searched.
//
// The catalogs, their information file, the slow families and the prototype
// lists are loaded or made once per run under `kilit`; drawing and scoring
// run without it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "finder/bufont.hpp"
#include "finder/olcum.hpp"
#include "finder/sirala.hpp"
#include "finder/yazi.hpp"
#include "library/kutuphane.hpp"
#include "platform/png_encoding.hpp"
#include "platform/parallel.hpp"
#include "platform/path.hpp"
#include "platform/resources.hpp"
#include "platform/utf8.hpp"
#include "platform/vision/image.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {

namespace {

constexpr std::int64_t KAYNAK_WEB = 0;
constexpr std::int64_t KAYNAK_KATALOG = 1;
// The catalog sources of a search, in order, with their key prefixes.
constexpr std::pair<std::int64_t, const char*> WEB_KAYNAKLARI[] = {{KAYNAK_WEB, "gf"},
                                                                   {KAYNAK_KATALOG, "kt"}};

// Drawing for comparison.
constexpr double ATLAS_BOYU = 64;
constexpr double ATLAS_PAYI = 20;  // blank pixels around the text
constexpr std::size_t ATLAS_EN_COK_HARF = 79;
constexpr double ATLAS_EN_GENIS = 5999;
constexpr double ATLAS_EN_YUKSEK = 999;
// Slow families.
constexpr const char* YAVAS_ORNEGI = "Hamburgefonstiv";
constexpr double YAVAS_SURESI = 0.1;  // seconds
// The search.
// Families whose other faces the coarse pass draws, after every family's
// first face: on bench_finder's 393 web pictures 60 ranked as 120 did (top-1
// the same, top-5 within two pictures) and cost a fifth less on two cores;
// 40 lost 8 points of clean top-1.
constexpr std::size_t KABA_AILE = 60;
// Families that reach the fine pass, each with its best face, by the coarse
// pass and by the embedding. On bench_finder's web pictures every search
// ranked its first five web families as with 120 + 80 down to 10 + 10; 10 + 5
// lost one at top-5, the coarse pass alone (20 + 0) a fifth of them.
constexpr std::size_t KABA_ADAY = 40;
constexpr std::size_t AG_ADAY = 30;
constexpr float KATALOG_PAYI = 0.003f;  // "kt" families rank just below equal "gf" ones
// Prototypes are computed this many families at a time, the cache written after each.
constexpr std::size_t PROTOTIP_PARCASI = 600;
// Preview.
constexpr std::size_t ONIZLEME_EN_COK_HARF = 60;
constexpr double ONIZLEME_PAYI = 4;
constexpr double ONIZLEME_EN_BUYUK = 8000;
constexpr double ONIZLEME_RENGI[3] = {0.114, 0.122, 0.137};

}  // namespace

std::string BuFont::hazirPrototipDosyasi(const std::string& onek) {
  return onek == "kt" ? "katalog_ag.bin" : "webdizin_ag.bin";
}

namespace {

// Of the faces in `sira`, the first of each family whose name `alinan` does
// not hold yet, at most `kac` of them; their names join `alinan`.
std::vector<std::size_t> ailedenBiri(const WebDizin& dizin, const std::vector<std::size_t>& sira,
                                     std::size_t kac, std::set<std::string>& alinan) {
  std::vector<std::size_t> secilen;
  for (std::size_t i : sira) {
    if (secilen.size() >= kac) break;
    if (alinan.insert(dizin.fontlar()[i].aile).second) secilen.push_back(i);
  }
  return secilen;
}

std::map<std::string, std::vector<std::string>> katalogBilgisiOku(
    const std::filesystem::path& yol) {
  std::map<std::string, std::vector<std::string>> bilgi;
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) return bilgi;
  const nlohmann::json j = nlohmann::json::parse(dosya, nullptr, false);
  if (!j.is_object()) return bilgi;
  for (const auto& [aile, satir] : j.items()) {
    if (!satir.is_array()) continue;
    std::vector<std::string>& dizeler = bilgi[aile];
    for (const auto& deger : satir) dizeler.push_back(deger.is_string() ? deger.get<std::string>() : "");
  }
  return bilgi;
}

}  // namespace

std::int64_t BuFont::izgaraSutunlari(double oran, std::int64_t satir) {
  return std::clamp<std::int64_t>(std::int64_t(oran * double(satir)), 16, 16 * satir);
}

BuFont::Dizin BuFont::dizin(std::int64_t kaynak) {
  if (kaynak != KAYNAK_WEB && kaynak != KAYNAK_KATALOG) return nullptr;
  std::lock_guard<std::mutex> kilitli(kilit);
  Yuklenen& y = kaynak == KAYNAK_WEB ? web : katalog;
  if (!y.denendi) {
    y.denendi = true;
    y.dizin = WebDizin::yukle(platform::resourceDir() /
                              (kaynak == KAYNAK_WEB ? "webdizin.bin" : "katalog.bin"));
  }
  return y.dizin;
}

std::string BuFont::webAile(std::int64_t kaynak, std::int64_t no) {
  if (kaynak == 2) {
    const auto d = dafontD();
    if (!d || no < 0 || no >= d->n || d->bilgi[std::size_t(no)].empty()) return "";
    return d->bilgi[std::size_t(no)][0];
  }
  const Dizin d = dizin(kaynak);
  if (!d || no < 0 || std::size_t(no) >= d->fontlar().size()) return "";
  return d->fontlar()[std::size_t(no)].aile;
}

const std::map<std::string, std::vector<std::string>>& BuFont::katalogBilgi() {
  std::lock_guard<std::mutex> kilitli(kilit);
  if (!katalogBilgiDenendi) {
    katalogBilgiDenendi = true;
    katalogBilgi_ = katalogBilgisiOku(platform::resourceDir() / "katalog_bilgi.json");
  }
  // Never changed again, so the reference stays good without the lock.
  return katalogBilgi_;
}

std::optional<BuFont::Cizim> BuFont::atlasCiz(const WebDizin& dizin, std::size_t aile,
                                              std::string_view metin) {
  if (metin.empty() || utf32(metin).size() > ATLAS_EN_COK_HARF) return std::nullopt;
  const double d = dizin.des(aile, ATLAS_BOYU);
  const double a = dizin.asc(aile, ATLAS_BOYU);
  const WebDizin::MetinYolu yol = dizin.metinYolu(aile, metin, ATLAS_BOYU, ATLAS_PAYI, d + ATLAS_PAYI);
  const double W = std::trunc(yol.genislik + 2 * ATLAS_PAYI);
  const double H = std::trunc(d + a + 2 * ATLAS_PAYI);
  if (!(W >= 1 && W <= ATLAS_EN_GENIS && H >= 1 && H <= ATLAS_EN_YUKSEK)) return std::nullopt;
  const std::vector<std::uint8_t> gri = platform::fillGrey(yol.yol, int(W), int(H));
  if (gri.size() != std::size_t(W) * std::size_t(H)) return std::nullopt;
  return Cizim{griAl(std::int64_t(W), std::int64_t(H), std::int64_t(W), gri.data()), yol.eksik};
}

std::set<std::int64_t> BuFont::yavasFontlar(const WebDizin& dizin, const std::string& onek) {
  {
    std::lock_guard<std::mutex> kilitli(kilit);
    if (const auto bulunan = yavasF.find(onek); bulunan != yavasF.end()) return bulunan->second;
  }
  const std::size_t n = dizin.fontlar().size();
  std::vector<char> yavas(n, 0);
  platform::parallelFor(n, [&](std::size_t i) {
    const auto bas = std::chrono::steady_clock::now();
    (void)atlasCiz(dizin, i, YAVAS_ORNEGI);
    yavas[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count() >
               YAVAS_SURESI;
  });
  std::set<std::int64_t> kume;
  for (std::size_t i = 0; i < n; ++i) {
    if (yavas[i]) kume.insert(std::int64_t(i));
  }
  std::lock_guard<std::mutex> kilitli(kilit);
  // A search that measured at the same time may have stored first; keep one answer.
  return yavasF.emplace(onek, std::move(kume)).first->second;
}

std::vector<std::optional<BuFont::Vektor>> BuFont::webPrototipler(const WebDizin& dizin,
                                                                  const std::string& onek,
                                                                  bool hesapla) {
  const std::size_t n = dizin.fontlar().size();
  std::vector<std::optional<Vektor>> liste(n);
  std::vector<std::string> anahtarlar(n);
  std::vector<std::size_t> eksik;
  {
    std::lock_guard<std::mutex> kilitli(kilit);
    if (const auto bulunan = dizinProto.find(onek);
        bulunan != dizinProto.end() && bulunan->second.size() == n) {
      return bulunan->second;
    }
    for (std::size_t i = 0; i < n; ++i) anahtarlar[i] = dizinAnahtari(dizin, onek, i);
    // The prototypes shipped beside the catalog, when they are this catalog's.
    if (auto hazir = hazirPrototipOku((platform::resourceDir() / hazirPrototipDosyasi(onek)).string(),
                                      anahtarlar)) {
      return dizinProto[onek] = std::move(*hazir);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (const Vektor* v = agOnb().bul(anahtarlar[i])) {
        liste[i] = *v;
      } else {
        eksik.push_back(i);
      }
    }
  }
  if (!eksik.empty() && !hesapla) return liste;
  for (std::size_t bas = 0; bas < eksik.size(); bas += PROTOTIP_PARCASI) {
    const std::vector<std::size_t> parca(
        eksik.begin() + std::ptrdiff_t(bas),
        eksik.begin() + std::ptrdiff_t(std::min(eksik.size(), bas + PROTOTIP_PARCASI)));
    const std::vector<std::optional<Vektor>> yeni = dizinPrototipHesapla(dizin, parca);
    std::lock_guard<std::mutex> kilitli(kilit);
    for (std::size_t j = 0; j < parca.size(); ++j) {
      if (!yeni[j]) continue;
      liste[parca[j]] = yeni[j];
      agOnb().koy(anahtarlar[parca[j]], *yeni[j]);
    }
    agOnb().kaydet();
  }
  std::lock_guard<std::mutex> kilitli(kilit);
  dizinProto[onek] = liste;
  return liste;
}

float BuFont::webPuani(float f, float s, const std::string& onek, float agPay) {
  return birlestir(f, s, agPay) - (onek == "kt" ? KATALOG_PAYI : 0.0f);
}

BuFont::Bulunan BuFont::dizindeAra(const WebDizin& dizin, const std::string& onek, const Sorgu& s,
                                   const std::optional<Vektor>& e, double oran,
                                   const std::vector<std::string>& yazimlar,
                                   std::int64_t harfSayisi,
                                   const std::optional<HarfSorgu>& harfImzalari, bool imzaOlur,
                                   std::int64_t kac) {
  const std::size_t n = dizin.fontlar().size();

  // Coarse pass, small grid, faces that are not slow: each family's first
  // face, then the other faces of the KABA_AILE families whose first face came
  // first, so that it costs about one drawing per family however many
  // styles the catalog holds.
  const std::int64_t gw = izgaraSutunlari(oran, KABA_SATIR);
  const std::vector<float> q32 = ozellik(s.g, s.k, gw, KABA_SATIR, true);
  const std::set<std::int64_t> yavas = yavasFontlar(dizin, onek);
  std::vector<float> kaba(n, YOK);
  auto kabaPuanla = [&](const std::vector<std::size_t>& yuzler) {
    platform::parallelFor(yuzler.size(), [&](std::size_t j) {
      const std::size_t i = yuzler[j];
      if (yavas.contains(std::int64_t(i))) return;
      if (const auto p = puanla(atlasCiz(dizin, i, s.metin), q32, gw, KABA_SATIR, oran)) kaba[i] = *p;
    });
  };
  std::vector<std::size_t> ilkYuzler;  // where each run of faces of one name starts
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || dizin.fontlar()[i].aile != dizin.fontlar()[i - 1].aile) ilkYuzler.push_back(i);
  }
  kabaPuanla(ilkYuzler);
  std::vector<float> ilkPuan(ilkYuzler.size());
  for (std::size_t a = 0; a < ilkYuzler.size(); ++a) ilkPuan[a] = kaba[ilkYuzler[a]];
  std::vector<std::size_t> digerYuzler;
  const std::vector<std::size_t> ilkSira = sirala(ilkPuan);
  for (std::size_t k = 0; k < ilkSira.size() && k < KABA_AILE; ++k) {
    const std::size_t a = ilkSira[k];
    const std::size_t son = a + 1 < ilkYuzler.size() ? ilkYuzler[a + 1] : n;
    for (std::size_t i = ilkYuzler[a] + 1; i < son; ++i) digerYuzler.push_back(i);
  }
  kabaPuanla(digerYuzler);
  std::set<std::string> adayAileler;
  std::vector<std::size_t> adaylar = ailedenBiri(dizin, sirala(kaba), KABA_ADAY, adayAileler);

  // The families the embedding model likes join the candidates, each with its
  // most similar face.
  std::vector<float> benzerlik(n, YOK);
  if (e) {
    bool hazirlik;
    {
      std::lock_guard<std::mutex> kilitli(kilit);
      hazirlik = hazirlaniyor;
    }
    const std::vector<std::optional<Vektor>> proto = webPrototipler(dizin, onek, !hazirlik);
    for (std::size_t i = 0; i < n && i < proto.size(); ++i) {
      if (proto[i]) benzerlik[i] = FontAg::kos(*e, *proto[i]);
    }
    std::set<std::string> gorulen;
    for (std::size_t i : ailedenBiri(dizin, sirala(benzerlik), AG_ADAY, gorulen)) {
      if (benzerlik[i] > YOK && !adayAileler.contains(dizin.fontlar()[i].aile)) adaylar.push_back(i);
    }
  }

  // Fine pass, as for library faces.
  const InceSorgu Q = inceSorgu(s, oran, yazimlar, harfSayisi, harfImzalari, imzaOlur);
  const std::vector<float> ince =
      inceGecis(Q, adaylar.size(), [&](std::size_t j, const std::string& metin) -> std::optional<Cizim> {
        if (yavas.contains(std::int64_t(adaylar[j]))) return std::nullopt;
        return atlasCiz(dizin, adaylar[j], metin);
      });

  std::vector<std::string_view> aileler;
  for (std::size_t i : adaylar) aileler.push_back(dizin.fontlar()[i].aile);
  const float pay = agPayi(ince.empty() ? YOK : *std::max_element(ince.begin(), ince.end()),
                           sekilOnu(ince, aileler));
  std::vector<float> puan(adaylar.size());
  for (std::size_t j = 0; j < adaylar.size(); ++j) {
    puan[j] = webPuani(ince[j], benzerlik[adaylar[j]], onek, pay);
  }
  Bulunan sonuc;
  std::set<std::string> alinan;
  for (std::size_t j : sirala(puan)) {
    if (std::int64_t(sonuc.size()) >= kac) break;
    if (!alinan.insert(dizin.fontlar()[adaylar[j]].aile).second) continue;
    sonuc.emplace_back(std::int64_t(adaylar[j]), puan[j]);
  }
  return sonuc;
}

std::vector<BuFont::Sonuc::Web> BuFont::webAdimi(const Sorgu& s, const std::optional<Vektor>& e,
                                                 double oran,
                                                 const std::vector<std::string>& yazimlar,
                                                 std::int64_t harfSayisi,
                                                 const std::optional<HarfSorgu>& harfImzalari,
                                                 std::int64_t webIlk) {
  std::vector<Sonuc::Web> liste;
  for (const auto& [kaynak, onek] : WEB_KAYNAKLARI) {
    const Dizin d = dizin(kaynak);
    if (!d) continue;
    for (const auto& [no, puan] : dizindeAra(*d, onek, s, e, oran, yazimlar, harfSayisi,
                                             harfImzalari, s.k.h >= IMZA_EN_AZ_BOY, webIlk)) {
      liste.push_back({no, puan, kaynak});
    }
  }
  if (e) {
    for (const auto& [no, puan] : dafontAra(*e, 2 * webIlk)) liste.push_back({no, puan + dfPay(), 2});
  }
  return enIyiAileler(std::move(liste), webIlk, {});
}

std::vector<BuFont::Sonuc::Web> BuFont::enIyiAileler(std::vector<Sonuc::Web> liste, std::int64_t webIlk,
                                                     const std::string& disarida) {
  std::stable_sort(liste.begin(), liste.end(),
                   [](const Sonuc::Web& a, const Sonuc::Web& b) { return a.puan > b.puan; });
  std::vector<Sonuc::Web> secilen;
  std::set<std::string> alinan;
  if (!disarida.empty()) alinan.insert(Kutuphane::kucukHarf(disarida));
  for (const Sonuc::Web& w : liste) {
    if (std::int64_t(secilen.size()) >= webIlk) break;
    if (alinan.insert(Kutuphane::kucukHarf(webAile(w.kaynak, w.no))).second) secilen.push_back(w);
  }
  return secilen;
}

std::vector<BuFont::Sonuc::Web> BuFont::webBenzerleri(std::int64_t id, const std::vector<Yuz>& yuzler,
                                                      std::int64_t webIlk) {
  if (webIlk < 1) return {};
  const std::vector<Yuz> tek = tekler(yuzler);
  const auto istenen = std::find_if(yuzler.begin(), yuzler.end(), [&](const Yuz& y) { return y.id == id; });
  if (istenen == yuzler.end() || istenen->olu()) return {};
  const auto hedef = std::find_if(tek.begin(), tek.end(), [&](const Yuz& y) { return y.ps == istenen->ps; });
  if (hedef == tek.end()) return {};
  const std::vector<Yuz> bir{*hedef};
  const std::optional<Vektor> q = agPrototipler(bir, fontlariYukle(bir), true).front();
  if (!q) return {};
  bool hazirlik;
  {
    std::lock_guard<std::mutex> kilitli(kilit);
    hazirlik = hazirlaniyor;
  }
  std::vector<Sonuc::Web> liste;
  for (const auto& [kaynak, onek] : WEB_KAYNAKLARI) {
    const Dizin d = dizin(kaynak);
    if (!d) continue;
    const std::vector<std::optional<Vektor>> proto = webPrototipler(*d, onek, !hazirlik);
    for (std::size_t i = 0; i < proto.size(); ++i) {
      if (proto[i]) liste.push_back({std::int64_t(i), FontAg::kos(*q, *proto[i]), kaynak});
    }
  }
  for (const auto& [no, puan] : dafontAra(*q, 2 * webIlk)) liste.push_back({no, puan + dfPay(), 2});
  return enIyiAileler(std::move(liste), webIlk, hedef->aile);
}

std::optional<BuFont::Png> BuFont::webOnizleme(std::int64_t no, std::string_view metin, double boy,
                                               std::int64_t kaynak) {
  const Dizin d = dizin(kaynak);
  if (!d || metin.empty() || no < 0 || std::size_t(no) >= d->fontlar().size()) return std::nullopt;
  const std::size_t aile = std::size_t(no);
  const double des = d->des(aile, boy);
  const double asc = d->asc(aile, boy);
  const std::string kisa = yazi::bas(metin, ONIZLEME_EN_COK_HARF);
  const WebDizin::MetinYolu yol =
      d->metinYolu(aile, kisa, boy, ONIZLEME_PAYI, des + ONIZLEME_PAYI);
  // A damaged catalog's metrics must not ask for a huge bitmap: the height is
  // bounded like the width.
  const double W = std::clamp(std::trunc(yol.genislik + 2 * ONIZLEME_PAYI), 1.0, ONIZLEME_EN_BUYUK);
  const double H = std::clamp(std::trunc(des + asc + 2 * ONIZLEME_PAYI), 1.0, ONIZLEME_EN_BUYUK);
  if (!(W >= 1 && H >= 1)) return std::nullopt;  // NaN metrics
  const std::vector<std::uint8_t> rgba = platform::fillRgba(
      yol.yol, int(W), int(H), ONIZLEME_RENGI[0], ONIZLEME_RENGI[1], ONIZLEME_RENGI[2], 1.0);
  if (rgba.size() != std::size_t(W) * std::size_t(H) * 4) return std::nullopt;
  return platform::encodeRgbaPng(int(W), int(H), rgba.data());
}

}  // namespace glifora
