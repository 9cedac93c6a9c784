/*
 * Turns the text of a download list into font entries and licence texts, then narrows the fonts to
 * those worth fetching. listeyiOku gives up the whole list when its outer shape is wrong, but an
 * entry that girdi refuses is dropped alone. Entries keep their listed name, folders included,
 * because secilecekler recognises static cuts by that prefix; yerelAd derives the bare file name.
 */
#include "webcatalog/indirme_listesi.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/http/http_transfers.hpp"

namespace glifora::WebIndirici {

namespace {

using nlohmann::json;

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 0x7F can be where char is signed.
std::string buyukHarfle(std::string_view s) {
  std::string sonuc(s);
  std::transform(sonuc.begin(), sonuc.end(), sonuc.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return sonuc;
}

bool fontAdi(std::string_view ad) {
  std::string kucuk(ad);
  std::transform(kucuk.begin(), kucuk.end(), kucuk.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return kucuk.ends_with(".ttf") || kucuk.ends_with(".otf");
}

// The pointer leads into the JSON value itself, so it is valid only while that document lives;
// callers copy the string.
const std::string* metinAlani(const json& nesne, const char* anahtar) {
  if (!nesne.is_object()) return nullptr;
  auto it = nesne.find(anahtar);
  return it != nesne.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<Girdi> girdi(const json& ref, const std::string& dosyaSunucusu) {
  const std::string* ad = metinAlani(ref, "filename");
  const std::string* adres = metinAlani(ref, "url");
  if (ad == nullptr || adres == nullptr || !fontAdi(*ad) || !yerelAd(*ad)) return std::nullopt;
  const std::optional<platform::UrlParts> url = platform::parseUrl(*adres);
  // The host must equal dosyaSunucusu exactly, so a subdomain of it is refused too.
  if (!url || url->host != dosyaSunucusu) return std::nullopt;
  return Girdi{*ad, *adres};
}

}  // namespace

std::optional<Liste> listeyiOku(std::string_view metin, const std::string& dosyaSunucusu) {
  if (metin.starts_with(")]}'")) metin.remove_prefix(4);
  // With exceptions off, broken text yields a discarded value, which is not an object and so fails
  // the next check.
  const json belge = json::parse(metin, nullptr, /*allow_exceptions=*/false);
  if (!belge.is_object()) return std::nullopt;
  const auto manifest = belge.find("manifest");
  if (manifest == belge.end() || !manifest->is_object()) return std::nullopt;
  const auto refs = manifest->find("fileRefs");
  if (refs == manifest->end() || !refs->is_array()) return std::nullopt;
  // An entry that is no object rejects the list, while an object with missing or unsuitable fields
  // is merely skipped by girdi below.
  if (!std::all_of(refs->begin(), refs->end(), [](const json& r) { return r.is_object(); })) {
    return std::nullopt;
  }

  Liste liste;
  for (const json& ref : *refs) {
    if (std::optional<Girdi> g = girdi(ref, dosyaSunucusu)) liste.dosyalar.push_back(std::move(*g));
  }
  const auto dosyalar = manifest->find("files");
  // Licence texts are optional: without a "files" array the fonts are still returned.
  if (dosyalar != manifest->end() && dosyalar->is_array()) {
    for (const json& dosya : *dosyalar) {
      const std::string* ad = metinAlani(dosya, "filename");
      const std::string* icerik = metinAlani(dosya, "contents");
      if (ad != nullptr && icerik != nullptr && lisansAdi(*ad)) {
        liste.lisanslar.push_back({*ad, *icerik});
      }
    }
  }
  return liste;
}

std::vector<Girdi> secilecekler(const std::vector<Girdi>& dosyalar, const std::string& aile) {
  std::string bitisik = aile;
  std::erase(bitisik, ' ');
  // "Open Sans" gives "static/OpenSans-", which matches "static/OpenSans-Bold.ttf" but not
  // "static/OpenSans_Condensed-Bold.ttf", as the hyphen must follow the family name directly.
  const std::string statikOnek = "static/" + bitisik + "-";
  const auto secilen = [&](auto kosul) {
    std::vector<Girdi> sonuc;
    std::copy_if(dosyalar.begin(), dosyalar.end(), std::back_inserter(sonuc), kosul);
    return sonuc;
  };
  const auto statik = [&](const Girdi& g) { return g.ad.starts_with(statikOnek); };
  const auto statikDisi = [](const Girdi& g) { return !g.ad.starts_with("static/"); };
  if (std::any_of(dosyalar.begin(), dosyalar.end(), statik)) return secilen(statik);
  if (std::any_of(dosyalar.begin(), dosyalar.end(), statikDisi)) return secilen(statikDisi);
  // Reached when every name is under "static/" with some other prefix, or when the list is empty.
  return dosyalar;
}

std::optional<std::string> yerelAd(std::string_view listelenenAd) {
  const std::size_t bolu = listelenenAd.rfind('/');
  // "static/Lora-Bold.ttf" becomes "Lora-Bold.ttf"; a name ending in "/" leaves an empty part,
  // refused below.
  std::string_view ad = bolu == std::string_view::npos ? listelenenAd : listelenenAd.substr(bolu + 1);
  if (ad.empty() || ad == "." || ad == ".." || ad.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(ad);
}

bool lisansAdi(std::string_view ad) {
  const std::string buyuk = buyukHarfle(ad);
  return buyuk.starts_with("OFL") || buyuk.starts_with("LICENSE");
}

}  // namespace glifora::WebIndirici
