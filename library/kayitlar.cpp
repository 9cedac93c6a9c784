/*
 * Converts the library's records (faces, active entries, collections, settings and the folder map)
 * to JSON text and back. Writers build a JSON value and pass it through one serialiser; readers of
 * whole texts return nothing when the text does not parse or its root has the wrong type. Below
 * the root the strictness differs: one broken entry refuses the whole active map, while a broken
 * setting only leaves that field at its default. Faces are read by the separate index reader, the
 * other records through the lenient field readers here.
 */
#include "library/kayitlar.hpp"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "library/dizin_okuyucu.hpp"

namespace glifora {
using nlohmann::json;

namespace {

const char* const VARSAYILAN_RENK = "#2ec4b6";
const char* const ADSIZ = "Adsız";

// Accepts only '#' and six hex digits in either case: "#2ec4b6" passes, "#fff" fails on its
// length.
bool renkGecerli(const std::string& renk) {
  if (renk.size() != 7 || renk[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    // The cast matters: a byte above 127 may be a negative char, for which isxdigit is undefined.
    if (!std::isxdigit(static_cast<unsigned char>(renk[i]))) return false;
  }
  return true;
}

// Lenient readers: a value that is missing or of the wrong type is nothing.
template <typename T>
std::optional<T> oku(const json& nesne, const char* anahtar);

// The template above has no general body, so asking for a type without a specialisation fails at
// link time.
template <>
std::optional<std::string> oku(const json& nesne, const char* anahtar) {
  auto it = nesne.find(anahtar);
  if (it == nesne.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

template <>
std::optional<bool> oku(const json& nesne, const char* anahtar) {
  auto it = nesne.find(anahtar);
  if (it == nesne.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

template <>
std::optional<std::vector<std::string>> oku(const json& nesne, const char* anahtar) {
  auto it = nesne.find(anahtar);
  if (it == nesne.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> liste;
  liste.reserve(it->size());
  for (const json& e : *it) {
    // One wrong element refuses the list: ["a", 1] gives nothing, not ["a"], and the caller keeps
    // what it had.
    if (!e.is_string()) return std::nullopt;
    liste.push_back(e.get<std::string>());
  }
  return liste;
}

template <>
std::optional<std::map<std::string, std::string>> oku(const json& nesne, const char* anahtar) {
  auto it = nesne.find(anahtar);
  if (it == nesne.end() || !it->is_object()) return std::nullopt;
  std::map<std::string, std::string> harita;
  for (const auto& [k, v] : it->items()) {
    if (!v.is_string()) return std::nullopt;
    harita.emplace(k, v.get<std::string>());
  }
  return harita;
}

// "12", "-3", "+7"; nothing for anything else or out of the 64-bit range.
std::optional<std::int64_t> ondalikAnahtar(const std::string& s) {
  std::string_view v(s);
  // from_chars does not accept a leading '+', so it is dropped here. A '-' stays in v for
  // from_chars and is skipped only for the digit check below.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  std::string_view rakamlar = v;
  if (!rakamlar.empty() && rakamlar.front() == '-') rakamlar.remove_prefix(1);
  if (rakamlar.empty()) return std::nullopt;
  for (char c : rakamlar) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t n = 0;
  // A number that is too large shows up in hata: "9223372036854775808", one past the maximum,
  // gives nothing.
  auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (hata != std::errc() || son != v.data() + v.size()) return std::nullopt;
  return n;
}

// Compact text that never throws: text that is not valid UTF-8 (a damaged
// name) is written with replacement characters.
std::string jsonMetni(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<json> cozumle(std::string_view girdi) {
  // With exceptions off, a syntax error comes back as a discarded value, which must be checked
  // before any other use.
  json j = json::parse(girdi, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace

json yuzJson(const Yuz& y) {
  json j = {{"id", y.id},       {"kok", y.kok},     {"grup", y.grup},   {"aile", y.aile},
            {"stil", y.stil},   {"ps", y.ps},       {"tamAd", y.tamAd}, {"yol", y.yol},
            {"tr", y.tr},       {"eksik", y.eksik}, {"tur", y.tur},     {"ttc", y.ttc},
            {"boyut", y.boyut}, {"zaman", y.zaman}};
  if (y.silindi) j["silindi"] = *y.silindi;
  // These four are written only when they hold text, so a missing key stands for an empty string.
  for (const auto& [anahtar, deger] : {std::pair<const char*, const std::string*>{"tipAile", &y.tipAile},
                                       {"tipStil", &y.tipStil}, {"ornek", &y.ornek}, {"yazi", &y.yazi}}) {
    if (!deger->empty()) j[anahtar] = *deger;
  }
  return j;
}

// Serialises the value and parses it again, so a face costs a full round trip, and damaged UTF-8
// is replaced on the way.
std::optional<Yuz> yuzOku(const json& j) {
  // One reader for both the stored file and single objects.
  return tekYuzOku(jsonMetni(j));
}

json etkinJson(const Etkin& e) {
  json j = {{"yontem", e.yontem}, {"yol", e.yol}};
  if (e.kaynak) j["kaynak"] = *e.kaynak;
  return j;
}

std::optional<Etkin> etkinOku(const json& j) {
  if (!j.is_object()) return std::nullopt;
  auto yontem = oku<std::string>(j, "yontem");
  auto yol = oku<std::string>(j, "yol");
  if (!yontem || !yol) return std::nullopt;
  Etkin e{*yontem, *yol, std::nullopt};
  // A missing or null "kaynak" leaves the field unset; any other non-string refuses the entry.
  if (auto it = j.find("kaynak"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) return std::nullopt;
    e.kaynak = it->get<std::string>();
  }
  return e;
}

json koleksiyonJson(const Koleksiyon& k) {
  return {{"ad", k.ad}, {"renk", k.renk}, {"aileler", k.aileler}};
}

// Cannot fail: each unusable field keeps its default. {"ad": "A", "renk": "red"} gives the name
// "A" with the default colour.
Koleksiyon koleksiyonOku(const json& j) {
  Koleksiyon k{ADSIZ, VARSAYILAN_RENK, {}};
  if (!j.is_object()) return k;
  if (auto ad = oku<std::string>(j, "ad")) k.ad = *ad;
  if (auto renk = oku<std::string>(j, "renk"); renk && renkGecerli(*renk)) k.renk = *renk;
  if (auto aileler = oku<std::vector<std::string>>(j, "aileler")) k.aileler = std::move(*aileler);
  return k;
}

json ayarlarJson(const Ayarlar& a) {
  json koleksiyonlar = json::array();
  for (const Koleksiyon& k : a.koleksiyonlar) koleksiyonlar.push_back(koleksiyonJson(k));
  return {{"klasorler", a.klasorler},   {"yontem", a.yontem},
          {"cikistaKapat", a.cikistaKapat}, {"yildiz", a.yildiz},
          {"koleksiyonlar", koleksiyonlar}, {"son", a.son},
          {"arayuz", a.arayuz},         {"dil", a.dil}};
}

// A field that is missing or of the wrong type keeps the value a new Ayarlar starts with, and the
// other fields are still read.
Ayarlar ayarlarOku(const json& j) {
  Ayarlar a;
  if (!j.is_object()) return a;
  if (auto v = oku<std::vector<std::string>>(j, "klasorler")) a.klasorler = std::move(*v);
  if (auto v = oku<std::string>(j, "yontem")) a.yontem = *v;
  if (auto v = oku<bool>(j, "cikistaKapat")) a.cikistaKapat = *v;
  if (auto v = oku<std::vector<std::string>>(j, "yildiz")) a.yildiz = std::move(*v);
  if (auto v = oku<std::vector<std::string>>(j, "son")) a.son = std::move(*v);
  if (auto v = oku<std::map<std::string, std::string>>(j, "arayuz")) a.arayuz = std::move(*v);
  if (auto v = oku<std::string>(j, "dil")) a.dil = *v;
  // The collections are taken as a whole: one element that is not an object
  // drops the list.
  if (auto it = j.find("koleksiyonlar"); it != j.end() && it->is_array()) {
    std::vector<Koleksiyon> liste;
    bool hepsiNesne = true;
    for (const json& e : *it) {
      if (!e.is_object()) {
        hepsiNesne = false;
        break;
      }
      liste.push_back(koleksiyonOku(e));
    }
    // Assigned only after the whole list has passed, so [{}, 3] leaves the default collections,
    // while [{}] gives one unnamed collection.
    if (hepsiNesne) a.koleksiyonlar = std::move(liste);
  }
  return a;
}

// Faces are serialised one at a time and joined, so no JSON tree of the whole index is built. No
// faces give "[]".
std::string dizinMetni(const std::vector<Yuz>& yuzler) {
  std::string sonuc = "[";
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    if (i) sonuc += ',';
    sonuc += jsonMetni(yuzJson(yuzler[i]));
  }
  sonuc += ']';
  return sonuc;
}

std::optional<std::vector<Yuz>> dizinOku(std::string_view metin, std::size_t kapasite) {
  return yuzDizisiOku(metin, kapasite);
}

std::string etkinMetni(const EtkinHaritasi& etkin) {
  // Must start as an object: an empty default value would be written as "null", which
  // etkinHaritasiOku refuses, instead of "{}".
  json j = json::object();
  for (const auto& [id, e] : etkin) j[std::to_string(id)] = etkinJson(e);
  return jsonMetni(j);
}

std::optional<EtkinHaritasi> etkinHaritasiOku(std::string_view metin) {
  auto j = cozumle(metin);
  if (!j || !j->is_object()) return std::nullopt;
  EtkinHaritasi harita;
  for (const auto& [anahtar, deger] : j->items()) {
    auto id = ondalikAnahtar(anahtar);
    // The key is checked first, so an entry under a non-numeric key is skipped even when its value
    // is broken.
    if (!id) continue;
    auto e = etkinOku(deger);
    if (!e) return std::nullopt;
    // The first of two keys with the same number wins: "7" and "007" are both id 7, and "007"
    // sorts first.
    harita.emplace(*id, std::move(*e));
  }
  return harita;
}

std::string ayarlarMetni(const Ayarlar& a) { return jsonMetni(ayarlarJson(a)); }

std::optional<Ayarlar> ayarlarMetniOku(std::string_view metin) {
  auto j = cozumle(metin);
  // Checked here because ayarlarOku turns a non-object into defaults; callers can thus tell an
  // unreadable text from empty settings.
  if (!j || !j->is_object()) return std::nullopt;
  return ayarlarOku(*j);
}

std::string baglamaMetni(const BaglamaHaritasi& baglamalar) { return jsonMetni(baglamalar); }

std::optional<BaglamaHaritasi> baglamaHaritasiOku(std::string_view metin) {
  auto j = cozumle(metin);
  if (!j || !j->is_object()) return std::nullopt;
  BaglamaHaritasi baglamalar;
  for (const auto& [klasor, baglama] : j->items()) {
    // A value that is not a string drops only its own folder, unlike in the active map.
    if (baglama.is_string()) baglamalar.emplace(klasor, baglama.get<std::string>());
  }
  return baglamalar;
}

}  // namespace glifora
