#include <atomic>
#include "app/kopru.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <thread>
#include <variant>

#include "app/dil.hpp"
#include "app/dizin.hpp"
#include "app/json_metni.hpp"
#include "embedding/font_ag.hpp"
#include "finder/yazi.hpp"
#include "library/ayar_degisikligi.hpp"
#include "library/yuz_bilgisi.hpp"
#include "platform/glyph_list.hpp"
#include "webcatalog/indirme_yeri.hpp"
#include "webcatalog/web_indirici.hpp"

namespace glifora {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this file.
const char* const TAMAM = "{\"ok\":true}";

namespace {

const char* const VARSAYILAN_RENK = "#2ec4b6";
const char* const PANODA_GORSEL_YOK =
    "Panoda görsel yok. Ekran görüntüsünü panoya kopyalayıp yeniden dene.";
const char* const DOSYA_YONETICISI_YOK = "Dosya yöneticisi açılamadı.";
const char* const TARAYICI_YOK = "Tarayıcı açılamadı.";
const char* const ISTEK_YAPILAMADI = "İstek yapılamadı.";
// How many library faces and web families a search proposes.
constexpr std::int64_t ARAMA_ILK = 30;
constexpr std::int64_t ARAMA_WEB_ILK = 15;
// What the web families of "more like this" draw in their previews.
const char* const BENZER_ORNEGI = "Hamburgefonstiv";
const char* const BENZER_AG_YOK = "Benzer fontları bulmak için gereken ağ dosyası eksik.";
const char* const BENZER_YOK = "Bu fontun benzerleri bulunamadı.";

// Typed readers of request arguments: a missing or wrongly typed value is
// nothing, and the request uses its default.
std::optional<std::string> dize(const Json& g, const char* ad) {
  auto it = g.find(ad);
  if (it == g.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> mantiksal(const Json& g, const char* ad) {
  auto it = g.find(ad);
  if (it == g.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// An integer that fits in 64 bits; larger numbers are no id of ours anyway.
std::optional<std::int64_t> tamsayi(const Json& j) {
  if (j.is_number_unsigned()) {
    auto n = j.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      // Clamped and not refused, because one refused element makes `idListesi` drop the whole
      // list, and `kapat` takes a dropped list as "close everything".
      return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(n);
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

// A list of integers; nothing when absent or when any element is not one.
std::optional<std::vector<std::int64_t>> idListesi(const Json& g, const char* ad) {
  auto it = g.find(ad);
  if (it == g.end() || !it->is_array()) return std::nullopt;
  std::vector<std::int64_t> idler;
  idler.reserve(it->size());
  for (const Json& e : *it) {
    auto n = tamsayi(e);
    // One bad element voids the list. The callers differ in what that means: `ac` falls back to an
    // empty list, `kapat` to all active faces.
    if (!n) return std::nullopt;
    idler.push_back(*n);
  }
  return idler;
}

std::optional<std::vector<std::string>> dizeListesi(const Json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<std::string> liste;
  liste.reserve(j.size());
  for (const Json& e : j) {
    if (!e.is_string()) return std::nullopt;
    liste.push_back(e.get<std::string>());
  }
  return liste;
}

// Takes the seven-character form alone: "#2ec4b6" passes, while "#abc" fails on its length and
// gets the default colour from the caller.
bool renkGecerli(const std::string& renk) {
  return renk.size() == 7 && renk[0] == '#' &&
         std::all_of(renk.begin() + 1, renk.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Collections as the page sends them: entries without a name are left out,
// a colour that is none gets the default.
std::optional<std::vector<Koleksiyon>> koleksiyonListesi(const Json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<Koleksiyon> liste;
  for (const Json& e : j) {
    if (!e.is_object()) continue;
    auto ad = dize(e, "ad");
    if (!ad) continue;
    std::string renk = dize(e, "renk").value_or("");
    std::vector<std::string> aileler;
    if (auto ai = e.find("aileler"); ai != e.end()) {
      aileler = dizeListesi(*ai).value_or(std::vector<std::string>{});
    }
    liste.push_back({*ad, renkGecerli(renk) ? renk : VARSAYILAN_RENK, std::move(aileler)});
  }
  return liste;
}

std::string sonBilesen(const std::string& yol) {
  std::string s = yol;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // "/a/b/" has lost its last slash by now and gives "b"; the root "/" gives an empty text.
  auto bolu = s.rfind('/');
  return bolu == std::string::npos ? s : s.substr(bolu + 1);
}

// "https://" or "http://" followed by a host and nothing a browser would have
// to guess at. Plain http is opened too: some font projects have no other
// address, and the browser warns about it itself.
bool webAdresi(const std::string& adres) {
  std::string_view kalan = adres;
  if (kalan.starts_with("https://")) {
    kalan.remove_prefix(8);
  } else if (kalan.starts_with("http://")) {
    kalan.remove_prefix(7);
  } else {
    return false;
  }
  for (unsigned char c : adres) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  std::string_view host = kalan.substr(0, kalan.find_first_of("/?#"));
  if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  return !host.empty() && host.front() != ':';
}

void tamamYanit(const Yanit& y) { y(std::string(TAMAM), std::nullopt); }

// Failures are told in the interface's language.
void hataYanit(const Yanit& y, const std::string& hata) {
  y(json(Json{{"hata", L(hata)}}), std::nullopt);
}

// The reply to showing something in the file manager, once the desktop
// has answered: said when no application took it.
std::function<void(bool)> dosyaYoneticisiYaniti(const Yanit& y) {
  return [y](bool acildi) {
    if (acildi) return tamamYanit(y);
    hataYanit(y, DOSYA_YONETICISI_YOK);
  };
}

// The JSON object text `nesne` with the members of the object `ekler` added.
std::string nesneyeEkle(std::string nesne, const Json& ekler) {
  std::string ek = json(ekler);
  // Two characters are the empty object "{}": nothing to add.
  if (ek.size() <= 2) return nesne;
  // Splices text so that the large index is not parsed again: {"a":1} and {"b":2} become {"a":1
  // then a comma then "b":2}. `nesne` must therefore end exactly with its closing brace, and a key
  // present in both would appear twice.
  nesne.pop_back();
  if (nesne.size() > 1) nesne += ',';
  nesne.append(ek, 1);
  return nesne;
}

}  // namespace

Kopru::Kopru(Kutuphane& k, Kabuk& kabuk, std::string surum, WebKaynaklari web)
    : k_(k), kabuk_(kabuk), surum_(std::move(surum)), web_(std::move(web)) {}

const std::map<std::string, Kopru::Islem, std::less<>>& Kopru::islemler() {
  static const std::map<std::string, Islem, std::less<>> tablo = {
      {"dizin", &Kopru::dizinIstegi},
      {"ac", &Kopru::ac},
      {"kapat", &Kopru::kapat},
      {"klasorEkle", &Kopru::klasorEkle},
      {"klasorKaldir", &Kopru::klasorKaldir},
      {"tara", &Kopru::tara},
      {"ayarYaz", &Kopru::ayarYaz},
      {"goster", &Kopru::goster},
      {"klasorGoster", &Kopru::klasorGoster},
      {"kopyala", &Kopru::kopyala},
      {"okunamayan", &Kopru::okunamayan},
      {"bufont", &Kopru::bufont},
      {"bfPanoya", &Kopru::bfPanoya},
      {"webIndir", &Kopru::webIndir},
      {"webAc", &Kopru::webAc},
      {"gorselSec", &Kopru::gorselSec},
      {"dosyaSec", &Kopru::dosyaSec},
      {"acicilar", &Kopru::acicilar},
      {"aciciYaz", &Kopru::aciciYaz},
      {"hazir", &Kopru::hazir},
      {"yuzBilgi", &Kopru::yuzBilgi},
      {"glifler", &Kopru::glifler},
      {"benzer", &Kopru::benzer},
  };
  return tablo;
}

void Kopru::istek(const std::optional<std::string>& govde, Yanit yanit) {
  // With exceptions off, broken text gives a discarded value, which is not an object, so the
  // overload below answers it with "istek yok" like an absent message.
  Json j = govde ? Json::parse(*govde, nullptr, /*allow_exceptions=*/false) : Json();
  istek(j, std::move(yanit));
}

void Kopru::istek(const Json& govde, Yanit yanit) {
  if (!govde.is_object()) return yanit(std::nullopt, std::string("istek yok"));
  auto yol = dize(govde, "yol");
  if (!yol) return yanit(std::nullopt, std::string("istek yok"));
  auto it = islemler().find(*yol);
  if (it == islemler().end()) return yanit(std::nullopt, "bilinmeyen istek: " + *yol);
  // The handler runs inside WebKit's signal: what it throws must become this
  // request's answer (once, whether or not it had answered), never pass
  // through GLib's C frames and end the program.
  auto cevaplandi = std::make_shared<std::atomic<bool>>(false);
  Yanit birKez = [yanit = std::move(yanit), cevaplandi](std::optional<std::string> deger,
                                                         std::optional<std::string> hata) {
    if (!cevaplandi->exchange(true)) yanit(std::move(deger), std::move(hata));
  };
  try {
    (this->*(it->second))(govde, birKez);
  } catch (...) {
    hataYanit(birKez, ISTEK_YAPILAMADI);
  }
}

std::string Kopru::dizin() const {
  // One copy of the settings serves both the "ayar" part and the effective language, so the two
  // cannot disagree within a reply.
  Ayarlar ayar = k_.ayarAnlik();
  return dizinMetni(k_.anlik(), ayar, {surum_, kabuk_.girisBaslat(), etkinDil(ayar.dil)});
}

void Kopru::dizinIstegi(const Json&, const Yanit& y) { y(dizin(), std::nullopt); }

void Kopru::ac(const Json& g, const Yanit& y) {
  std::vector<std::int64_t> idler = idListesi(g, "idler").value_or(std::vector<std::int64_t>{});
  Kutuphane::Sonuc sonuc = k_.ac(idler);
  // Built after the activation, so "etkin" and "son" show its effect. The shell is asked for
  // office applications only when at least one face was newly opened.
  Json cevap = {
      {"etkin", k_.etkinIdler()},
      {"cakisan", sonuc.cakisan},
      {"hata", sonuc.hata},
      {"son", k_.ayarAnlik().son},
      {"office", sonuc.acilan.empty() ? std::vector<std::string>{} : kabuk_.acikOffice()}};
  y(json(cevap), std::nullopt);
}

void Kopru::kapat(const Json& g, const Yanit& y) {
  // Without a proper list every active face goes.
  k_.kapat(idListesi(g, "idler"));
  y(json(Json{{"etkin", k_.etkinIdler()}}), std::nullopt);
}

void Kopru::taraVeDizinle(const Yanit& y) {
  // The reply is captured by value because it outlives this call, and the index is built inside
  // the callback, since before the scan ends it would still show the old faces.
  kabuk_.arkaTara([this, y] { y(dizin(), std::nullopt); });
}

void Kopru::klasorEkle(const Json&, const Yanit& y) {
  kabuk_.klasorSec([this, y](std::optional<std::vector<std::string>> secilen) {
    if (!secilen) return y(std::string("{\"iptal\":true}"), std::nullopt);
    std::vector<std::string> uyarilar;
    for (const std::string& p : *secilen) {
      std::vector<std::string> klasorler = k_.ayarAnlik().klasorler;
      if (std::find(klasorler.begin(), klasorler.end(), p) != klasorler.end()) continue;
      if (auto q = k_.icIceMi(p)) {
        uyarilar.push_back(sonBilesen(p) + " zaten eklenmiş " + sonBilesen(*q) +
                           " klasörüyle iç içe; eklenmedi.");
        continue;
      }
      // Checked again on the stored list: the command line may have added it meanwhile.
      k_.ayarDegistir([&](Ayarlar& a) {
        if (std::find(a.klasorler.begin(), a.klasorler.end(), p) == a.klasorler.end()) {
          a.klasorler.push_back(p);
        }
      });
    }
    if (!uyarilar.empty()) {
      std::string metin;
      for (const std::string& u : uyarilar) metin += (metin.empty() ? "" : "\n") + L(u);
      kabuk_.olay("uyari", json(metin));
    }
    taraVeDizinle(y);
  });
}

void Kopru::klasorKaldir(const Json& g, const Yanit& y) {
  if (auto klasor = dize(g, "klasor")) {
    // The list stays empty when no active face has this root, and an empty list closes nothing;
    // passing no list at all would close every face.
    std::vector<std::int64_t> kapanacak;
    for (std::int64_t id : k_.etkinIdler()) {
      auto yuz = k_.yuz(id);
      if (yuz && yuz->kok == *klasor) kapanacak.push_back(id);
    }
    // The faces are closed before their folder leaves the settings and the scan that follows marks
    // them as gone.
    k_.kapat(kapanacak);
    k_.ayarDegistir([&](Ayarlar& a) { std::erase(a.klasorler, *klasor); });
  }
  taraVeDizinle(y);
}

void Kopru::tara(const Json&, const Yanit& y) { taraVeDizinle(y); }

void Kopru::ayarYaz(const Json& g, const Yanit& y) {
  auto ayar = g.find("ayar");
  if (ayar != g.end() && ayar->is_object()) {
    const Json& a = *ayar;
    // The lists as the page last saw them: its change of them is applied to
    // the lists as stored now, which another process may have changed since.
    static const Json BOS = Json::object();
    auto o = g.find("onceki");
    const Json& onceki = o != g.end() && o->is_object() ? *o : BOS;
    k_.ayarDegistir([&](Ayarlar& s) {
      if (auto v = dize(a, "yontem"); v && (*v == "kopya" || *v == "kayit")) s.yontem = *v;
      if (auto v = mantiksal(a, "cikistaKapat")) s.cikistaKapat = *v;
      if (auto v = dize(a, "dil"); v && (v->empty() || *v == "tr" || *v == "en")) s.dil = *v;
      if (auto it = a.find("yildiz"); it != a.end()) {
        if (auto v = dizeListesi(*it)) {
          auto eski = onceki.find("yildiz");
          auto gorulen = eski != onceki.end() ? dizeListesi(*eski) : std::nullopt;
          s.yildiz = gorulen ? listeDegisikligi(s.yildiz, *gorulen, *v) : std::move(*v);
        }
      }
      if (auto it = a.find("arayuz"); it != a.end() && it->is_object()) {
        std::map<std::string, std::string> harita;
        bool hepsiDize = true;
        for (const auto& [anahtar, deger] : it->items()) {
          if (!deger.is_string()) {
            hepsiDize = false;
            break;
          }
          harita.emplace(anahtar, deger.get<std::string>());
        }
        if (hepsiDize) s.arayuz = std::move(harita);
      }
      if (auto it = a.find("koleksiyonlar"); it != a.end()) {
        if (auto v = koleksiyonListesi(*it)) {
          auto eski = onceki.find("koleksiyonlar");
          auto gorulen = eski != onceki.end() ? koleksiyonListesi(*eski) : std::nullopt;
          s.koleksiyonlar =
              gorulen ? koleksiyonDegisikligi(s.koleksiyonlar, *gorulen, *v) : std::move(*v);
        }
      }
    });
    if (auto v = mantiksal(a, "girisBaslat")) kabuk_.girisBaslatYaz(*v);
    if (a.contains("arayuz")) kabuk_.gorunumKur();
    if (a.contains("dil")) {
      ARAYUZ_EN = etkinDil(k_.ayarAnlik().dil) == "en";
      kabuk_.menuKur();
    }
  }
  // The lists as they stand now, for the page to show.
  const Ayarlar simdi = k_.ayarAnlik();
  Json koleksiyonlar = Json::array();
  for (const Koleksiyon& k : simdi.koleksiyonlar) koleksiyonlar.push_back(koleksiyonJson(k));
  y(json(Json{{"ok", true}, {"yildiz", simdi.yildiz}, {"koleksiyonlar", koleksiyonlar}}),
    std::nullopt);
}

void Kopru::goster(const Json& g, const Yanit& y) {
  if (auto it = g.find("id"); it != g.end()) {
    if (auto id = tamsayi(*it)) {
      if (auto yuz = k_.yuz(*id)) return kabuk_.dosyayiGoster(yuz->yol, dosyaYoneticisiYaniti(y));
    }
  }
  tamamYanit(y);
}

void Kopru::klasorGoster(const Json& g, const Yanit& y) {
  // Opening a file would start its own application: a file is shown in its
  // folder instead, and a path that is not there does nothing.
  if (auto yol = dize(g, "klasor")) {
    std::error_code ec;
    fs::file_type tur = fs::status(*yol, ec).type();
    if (tur == fs::file_type::directory) {
      return kabuk_.klasoruAc(*yol, dosyaYoneticisiYaniti(y));
    } else if (!ec && tur != fs::file_type::not_found) {
      return kabuk_.dosyayiGoster(*yol, dosyaYoneticisiYaniti(y));
    }
  }
  tamamYanit(y);
}

void Kopru::kopyala(const Json& g, const Yanit& y) {
  kabuk_.panoyaYaz(dize(g, "metin").value_or(""));
  tamamYanit(y);
}

void Kopru::okunamayan(const Json&, const Yanit& y) {
  y(json(Json{{"liste", k_.okunamayanlar()}}), std::nullopt);
}

void Kopru::bufont(const Json& g, const Yanit& y) {
  std::optional<BuFont::Gorsel> gorsel;
  if (auto yol = dize(g, "gorsel")) {
    gorsel = BuFont::gorselOku(*yol);
  } else if (mantiksal(g, "pano").value_or(false)) {
    std::optional<platform::Image> pano = kabuk_.panodakiGorsel();
    if (!pano) return hataYanit(y, PANODA_GORSEL_YOK);
    gorsel = BuFont::duzZemin(std::move(*pano));
  } else {
    gorsel = bfGorsel_;
  }
  if (!gorsel || gorsel->empty()) return hataYanit(y, GORSEL_OKUNAMADI);

  std::optional<std::string> metin;
  if (auto m = dize(g, "metin")) metin = yazi::bas(*m, ARAMA_METNI_SINIRI);
  const std::int64_t webIlk = mantiksal(g, "internet").value_or(true) ? ARAMA_WEB_ILK : 0;
  std::shared_ptr<const std::vector<Yuz>> yuzler = k_.anlik().yuzler;
  if (!yuzler) yuzler = std::make_shared<const std::vector<Yuz>>();

  // The reply is built beside the search: drawing the web previews is work
  // the main thread need not wait for.
  std::thread([this, y, gorsel = std::move(*gorsel), metin, webIlk, yuzler]() mutable {
    // A failure of the search (a hostile font, memory running out) is this
    // request's answer, never the end of the program.
    std::optional<std::string> yanit;
    try {
      std::optional<BuFont::Sonuc> sonuc =
          BuFont::shared().ara(gorsel, metin, *yuzler, ARAMA_ILK, webIlk);
      if (sonuc) yanit = json(bufontYaniti(*sonuc, *yuzler, web_));
    } catch (...) {
      yanit.reset();
    }
    kabuk_.anaIplikte([this, y, gorsel = std::move(gorsel), yanit = std::move(yanit)]() mutable {
      if (!yanit) return hataYanit(y, YAZI_BULUNAMADI);
      bfGorsel_ = std::move(gorsel);
      y(std::move(*yanit), std::nullopt);
    });
  }).detach();
}

void Kopru::bfPanoya(const Json&, const Yanit& y) {
  if (bfGorsel_) kabuk_.panoyaGorselYaz(*bfGorsel_);
  tamamYanit(y);
}

void Kopru::webIndir(const Json& g, const Yanit& y) {
  std::optional<std::string> aile = dize(g, "aile");
  // Checked before the target is chosen, because the name becomes part of the target path.
  if (!aile || !indirilebilirAile(*aile)) return hataYanit(y, AILE_ADI_YOK);
  std::optional<fs::path> hedef =
      indirmeKlasoru(k_.ayarAnlik().klasorler, k_.anlik().ulasilamayan, *aile);
  if (!hedef) return hataYanit(y, KUTUPHANEYE_ULASILAMIYOR);

  // The result is handed on to the main thread first, since the scan, the snapshot and the reply
  // belong there.
  WebIndirici::indir(*aile, *hedef, [this, y, aile = *aile](WebIndirici::Sonuc sonuc) {
    kabuk_.anaIplikte([this, y, aile, sonuc = std::move(sonuc)] {
      if (const auto* hata = std::get_if<WebIndirici::Hata>(&sonuc)) {
        return hataYanit(y, hata->errorDescription.value_or(""));
      }
      // This counts downloaded files, while "idler" below lists faces found after the scan, so the
      // two numbers need not match.
      const std::size_t indirilen = std::get<std::vector<fs::path>>(sonuc).size();
      // Not activated here: the page does that with "ac" and these ids.
      kabuk_.arkaTara([this, y, aile, indirilen] {
        std::shared_ptr<const std::vector<Yuz>> yuzler = k_.anlik().yuzler;
        Json idler = yuzler ? Json(indirilenYuzler(*yuzler, aile)) : Json::array();
        y(nesneyeEkle(dizin(), {{"indirilen", indirilen}, {"aile", aile}, {"idler", idler}}),
          std::nullopt);
      });
    });
  });
}

void Kopru::webAc(const Json& g, const Yanit& y) {
  if (auto adres = dize(g, "adres"); adres && webAdresi(*adres)) {
    return kabuk_.adresiAc(*adres, [y](bool acildi) {
      if (acildi) return tamamYanit(y);
      hataYanit(y, TARAYICI_YOK);
    });
  }
  tamamYanit(y);
}

void Kopru::gorselSec(const Json&, const Yanit& y) {
  kabuk_.gorselSec([y](std::optional<std::string> yol) {
    // A cancelled panel is an empty path, not an error.
    y(json(Json{{"yol", yol.value_or("")}}), std::nullopt);
  });
}

void Kopru::dosyaSec(const Json&, const Yanit& y) {
  kabuk_.dosyaSec([y] { tamamYanit(y); });
}

void Kopru::acicilar(const Json&, const Yanit& y) {
  y(json(Json{{"liste", kabuk_.aciciDurumu()}}), std::nullopt);
}

void Kopru::hazir(const Json&, const Yanit& y) {
  kabuk_.sayfaHazir();
  tamamYanit(y);
}

// A change the system refused is said, with the status as it stands.
void Kopru::aciciYaz(const Json& g, const Yanit& y) {
  kabuk_.aciciYaz(dize(g, "tur").value_or(""), mantiksal(g, "acik").value_or(false),
                  [this, y](std::optional<std::string> neden) {
                    Json yanit{{"liste", kabuk_.aciciDurumu()}};
                    if (neden) yanit["hata"] = L(*neden);
                    y(json(yanit), std::nullopt);
                  });
}


void Kopru::arkada(const Yanit& y, std::function<std::optional<std::string>()> is, std::string hata) {
  std::thread([this, y, is = std::move(is), hata = std::move(hata)] {
    // A hostile font, memory running out: this request's answer, never the
    // end of the program.
    std::optional<std::string> deger;
    try {
      deger = is();
    } catch (...) {
      deger.reset();
    }
    kabuk_.anaIplikte([y, hata, deger = std::move(deger)]() mutable {
      if (!deger) return hataYanit(y, hata);
      y(std::move(*deger), std::nullopt);
    });
  }).detach();
}

std::optional<Yuz> Kopru::canliYuz(const Json& g) const {
  auto it = g.find("id");
  if (it == g.end()) return std::nullopt;
  auto id = tamsayi(*it);
  if (!id) return std::nullopt;
  std::optional<Yuz> yuz = k_.yuz(*id);
  if (!yuz || yuz->olu()) return std::nullopt;
  return yuz;
}

void Kopru::yuzBilgi(const Json& g, const Yanit& y) {
  std::optional<Yuz> yuz = canliYuz(g);
  if (!yuz) return hataYanit(y, YUZ_BULUNAMADI);
  arkada(y, [yuz = std::move(*yuz)]() -> std::optional<std::string> {
    std::optional<Json> bilgi = yuzBilgisi(yuz);
    if (!bilgi) return std::nullopt;
    return json(Json{{"bilgi", std::move(*bilgi)}});
  }, YUZ_OKUNAMADI);
}

void Kopru::glifler(const Json& g, const Yanit& y) {
  std::optional<Yuz> yuz = canliYuz(g);
  if (!yuz) return hataYanit(y, YUZ_BULUNAMADI);
  auto sayi = [&](const char* ad, std::int64_t varsayilan) {
    auto it = g.find(ad);
    return it == g.end() ? varsayilan : tamsayi(*it).value_or(varsayilan);
  };
  const std::int64_t bas = std::max<std::int64_t>(0, sayi("bas", 0));
  const std::int64_t adet = std::clamp<std::int64_t>(sayi("adet", platform::kMaxGlyphListCount), 0, platform::kMaxGlyphListCount);
  arkada(y, [yuz = std::move(*yuz), bas, adet]() -> std::optional<std::string> {
    std::optional<Json> liste = yuzGlifleri(yuz, bas, adet);
    if (!liste) return std::nullopt;
    return json(*liste);
  }, YUZ_OKUNAMADI);
}

// The faces and web families nearest to a face, as `glifora-cli similar`
// finds them; the prototypes it lacks are computed first, off the main thread.
void Kopru::benzer(const Json& g, const Yanit& y) {
  std::optional<Yuz> yuz = canliYuz(g);
  if (!yuz) return hataYanit(y, YUZ_BULUNAMADI);
  if (!FontAg::shared().hazir()) return hataYanit(y, BENZER_AG_YOK);
  std::shared_ptr<const std::vector<Yuz>> yuzler = k_.anlik().yuzler;
  if (!yuzler) yuzler = std::make_shared<const std::vector<Yuz>>();
  arkada(y, [this, id = yuz->id, yuzler]() -> std::optional<std::string> {
    BuFont& bufont = BuFont::shared();
    std::optional<std::vector<std::pair<std::int64_t, float>>> yakinlar = bufont.benzerler(id, *yuzler, ARAMA_ILK);
    if (!yakinlar) return std::nullopt;
    BuFont::Sonuc sonuc;
    sonuc.metin = BENZER_ORNEGI;
    sonuc.adaylar = std::move(*yakinlar);
    sonuc.web = bufont.webBenzerleri(id, *yuzler, ARAMA_WEB_ILK);
    Json satirlar = bufontYaniti(sonuc, *yuzler, web_);
    return json(Json{{"yuzler", std::move(satirlar["adaylar"])}, {"web", std::move(satirlar["web"])}});
  }, BENZER_YOK);
}

}  // namespace glifora
