/*
 * Writes the page's data as JSON text by appending to one string, and wraps events in a script
 * call. Strings go through jsonDizeEkle for quoting, while numbers and fixed keys are appended
 * directly.
 */
#include "app/dizin.hpp"

#include <charconv>
#include <string_view>

#include "app/json_metni.hpp"

namespace glifora {

namespace {

void sayiEkle(std::string& s, std::int64_t n) {
  char tampon[24];
  // The longest 64-bit value takes 20 characters, so 24 always suffice and the error needs no
  // check.
  auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, n);
  s.append(tampon, son);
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
    // Rows carry no keys: the reader relies on this order, after the id and before the 0 or 1
    // flag.
    for (const std::string* alan :
         {&y.kok, &y.grup, &y.aile, &y.stil, &y.ps, &y.tr, &y.eksik, &y.tur}) {
      s += ',';
      jsonDizeEkle(s, *alan);
    }
    s += y.olu() ? ",1]" : ",0]";
  }
  s += "],\"etkin\":[";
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
  // An empty optional becomes null, distinct from false.
  s += !ek.girisBaslat ? "null" : *ek.girisBaslat ? "true" : "false";
  s += ",\"dil\":";
  jsonDizeEkle(s, ek.dil);
  s += '}';
  return s;
}

std::string olayBetigi(std::string_view ad, std::string_view yukJson) {
  // Until the page defines window.olay, events collect in window.olayKuyrugu. The payload is
  // inserted unquoted, so it must already be valid JSON.
  std::string s = "(window.olay||((a,v)=>(window.olayKuyrugu=window.olayKuyrugu||[]).push([a,v])))(";
  jsonDizeEkle(s, ad);
  s += ',';
  s += yukJson;
  s += ')';
  return s;
}

}  // namespace glifora
