#include "app/dizin.hpp"

#include <charconv>
#include <cmath>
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

// Shortest text that reads back as the same number; 0 for what JSON cannot hold.
void ondalikEkle(std::string& s, double n) {
  if (!std::isfinite(n)) n = 0;
  char tampon[32];
  auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, n);
  s.append(tampon, hata == std::errc() ? son : tampon);
  if (hata != std::errc()) s += '0';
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
    s += y.olu() ? ",1," : ",0,";
    // The file's size and modification time go beside the row's fields:
    // the page puts them into a face's preview address, so a font updated
    // in place is drawn anew.
    sayiEkle(s, y.boyut);
    s += ',';
    ondalikEkle(s, y.zaman);
    // The optional fields, when a face has any, in an object of their own.
    bool ekli = false;
    for (const auto& [anahtar, deger] : {std::pair<const char*, const std::string*>{"tipAile", &y.tipAile},
                                         {"tipStil", &y.tipStil}, {"ornek", &y.ornek}, {"yazi", &y.yazi}}) {
      if (deger->empty()) continue;
      s += ekli ? "," : ",{";
      ekli = true;
      jsonDizeEkle(s, anahtar);
      s += ':';
      jsonDizeEkle(s, *deger);
    }
    if (ekli) s += '}';
    s += ']';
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
