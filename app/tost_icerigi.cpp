/*
 * Turns the JSON results of opened documents into the toast's texts and duration, and decides
 * whether a toast is due. Each entry adds to one total and one list of missing names, from which
 * title, subtitle and duration follow. Values of an unexpected type are passed over.
 */
#include "app/tost_icerigi.hpp"

#include "app/dil.hpp"

namespace glifora {

namespace {

const double TOST_SURESI = 3.5;
const double EKSIKLI_TOST_SURESI = 8.0;  // long enough to read the missing names

// The translated text with its one "%d" replaced by the number.
std::string sayiyla(const std::string& bicim, std::int64_t sayi) {
  // Translated first, so each language can place the number where it likes.
  std::string metin = L(bicim);
  if (auto yer = metin.find("%d"); yer != std::string::npos) {
    metin.replace(yer, 2, std::to_string(sayi));
  }
  return metin;
}

}  // namespace

TostIcerigi tostIcerigi(const nlohmann::json& sonuclar) {
  std::int64_t toplam = 0;
  std::string eksikler;
  std::size_t belgeSayisi = 0;
  // Anything but an array counts as no documents, which gives the subtitle for 0 files.
  const nlohmann::json& liste = sonuclar.is_array() ? sonuclar : nlohmann::json::array();
  for (const nlohmann::json& s : liste) {
    // Counted before the type check, so an entry that is no object still counts as a file.
    ++belgeSayisi;
    if (!s.is_object()) continue;
    if (auto it = s.find("acilan"); it != s.end() && it->is_number_integer()) {
      toplam += it->get<std::int64_t>();
    }
    if (auto it = s.find("eksik"); it != s.end() && it->is_array()) {
      for (const nlohmann::json& ad : *it) {
        if (!ad.is_string()) continue;
        if (!eksikler.empty()) eksikler += ", ";
        eksikler += ad.get<std::string>();
      }
    }
  }

  TostIcerigi t;
  t.baslik = toplam > 0 ? sayiyla("%d font açıldı", toplam) : L("Açılacak yeni font yok");
  if (belgeSayisi == 1) {
    const nlohmann::json& tek = liste.front();
    if (tek.is_object()) {
      if (auto it = tek.find("dosya"); it != tek.end() && it->is_string()) t.altBaslik = *it;
    }
  } else {
    t.altBaslik = sayiyla("%d dosya", static_cast<std::int64_t>(belgeSayisi));
  }
  if (!eksikler.empty()) t.eksik = L("Bulunamadı: ") + eksikler;
  t.sure = eksikler.empty() ? TOST_SURESI : EKSIKLI_TOST_SURESI;
  return t;
}

bool tostlaDuyurulur(bool pencereVar, bool pencereden) { return !pencereVar || !pencereden; }

}  // namespace glifora
