#include "app/dizin.hpp"

#include <charconv>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "app/json_metni.hpp"
#include "platform/font_file.hpp"

namespace glifora {

namespace {

void sayiEkle(std::string& s, std::int64_t n) {
  char tampon[24];
  auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, n);
  s.append(tampon, son);
}

// The faces that may be named instances, by file: live faces that share a
// file that is no collection. Worked out once per index (a snapshot's face
// list never changes), as it hashes the path of every face.
std::vector<std::vector<const Yuz*>> paylasilanDosyalar(
    const std::shared_ptr<const std::vector<Yuz>>& yuzler) {
  static std::mutex kilit;
  static std::weak_ptr<const std::vector<Yuz>> sonDizin;
  static std::vector<std::vector<const Yuz*>> sonuc;
  std::lock_guard tut(kilit);
  if (sonDizin.lock() == yuzler) return sonuc;
  auto adaymi = [](const Yuz& y) { return !y.olu() && !y.ttc; };
  std::unordered_map<std::string_view, std::uint32_t> yuzSayisi;
  yuzSayisi.reserve(yuzler->size());
  for (const Yuz& y : *yuzler) {
    if (adaymi(y)) ++yuzSayisi[y.yol];
  }
  std::unordered_map<std::string_view, std::size_t> sira;
  sonuc.clear();
  for (const Yuz& y : *yuzler) {
    if (!adaymi(y) || yuzSayisi[y.yol] < 2) continue;
    auto [yer, yeni] = sira.try_emplace(y.yol, sonuc.size());
    if (yeni) sonuc.emplace_back();
    sonuc[yer->second].push_back(&y);
  }
  sonDizin = yuzler;
  return sonuc;
}

// "eksenler": the design coordinates of every live face that is a named
// instance, by id. The page gets an instance's whole variable file and
// draws it at the file's default coordinates unless told these. The files
// are read through the cache of face names (a rescan that changes a file
// changes its size or time).
void eksenleriEkle(std::string& s, const std::shared_ptr<const std::vector<Yuz>>& yuzler) {
  s += "\"eksenler\":{";
  bool ilk = true;
  for (const std::vector<const Yuz*>& dosya : paylasilanDosyalar(yuzler)) {
    const std::vector<platform::FaceName> adlar =
        platform::cachedFacePostScriptNames(dosya.front()->yol);
    for (const Yuz* y : dosya) {
      for (const platform::FaceName& ad : adlar) {
        if (ad.variationSettings.empty() || ad.postScriptName != y->ps) continue;
        if (!ilk) s += ',';
        ilk = false;
        s += '"';
        sayiEkle(s, y->id);
        s += "\":";
        jsonDizeEkle(s, ad.variationSettings);
        break;
      }
    }
  }
  s += '}';
}

}  // namespace

std::string dizinMetni(const Kutuphane::Anlik& anlik, const Ayarlar& ayar, const DizinEki& ek) {
  const std::vector<Yuz>& yuzler = *anlik.yuzler;
  std::string s;
  // Rows of real libraries run to about 120 bytes.
  s.reserve(256 + yuzler.size() * 128);
  s += "{\"fontlar\":[";
  bool ilk = true;
  for (const Yuz& y : yuzler) {
    if (!ilk) s += ',';
    ilk = false;
    s += '[';
    sayiEkle(s, y.id);
    for (const std::string* alan :
         {&y.kok, &y.grup, &y.aile, &y.stil, &y.ps, &y.tr, &y.eksik, &y.tur}) {
      s += ',';
      jsonDizeEkle(s, *alan);
    }
    s += y.olu() ? ",1]" : ",0]";
  }
  s += "],";
  eksenleriEkle(s, anlik.yuzler);
  s += ",\"etkin\":[";
  ilk = true;
  for (const auto& [id, e] : *anlik.etkin) {
    if (!ilk) s += ',';
    ilk = false;
    sayiEkle(s, id);
  }
  s += "],\"surum\":";
  sayiEkle(s, anlik.surum);
  s += ",\"uygSurum\":";
  jsonDizeEkle(s, ek.uygSurum);
  s += ",\"ayar\":";
  s += json(ayarlarJson(ayar));
  s += ",\"ulasilamayan\":[";
  ilk = true;
  for (const std::string& k : anlik.ulasilamayan) {
    if (!ilk) s += ',';
    ilk = false;
    jsonDizeEkle(s, k);
  }
  s += "],\"okunamayan\":";
  sayiEkle(s, anlik.okunamayan);
  s += ",\"girisBaslat\":";
  s += !ek.girisBaslat ? "null" : *ek.girisBaslat ? "true" : "false";
  s += ",\"dil\":";
  jsonDizeEkle(s, ek.dil);
  s += '}';
  return s;
}

std::string olayBetigi(std::string_view ad, std::string_view yukJson) {
  std::string s = "(window.olay||((a,v)=>(window.olayKuyrugu=window.olayKuyrugu||[]).push([a,v])))(";
  jsonDizeEkle(s, ad);
  s += ',';
  s += yukJson;
  s += ')';
  return s;
}

}  // namespace glifora
