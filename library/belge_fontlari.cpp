// Matching the font names of a design document against the library: the
// exact name index first (PostScript and full names, lower-cased), the loose
// index only for names the exact one does not know, then the system's fonts
// and Adobe Fonts. A name "Family,Style" (how office programs name a style of
// a TrueType font they do not embed) is first looked for as the face of that
// family and style; a name that neither index knows may still be a family and
// style said together.
#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "docscan/dosya_tarayici.hpp"
#include "library/adobe_fonts.hpp"
#include "library/kutuphane.hpp"
#include "platform/mapped_file.hpp"
#include "platform/session_fonts.hpp"

namespace glifora {
namespace {

// The canonically composed form, whose UTF-8 bytes sort by code point.
std::string bilesik(const std::string& ad) {
  UErrorCode durum = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(durum);
  if (U_FAILURE(durum)) return ad;
  const icu::UnicodeString s = nfc->normalize(icu::UnicodeString::fromUTF8(ad), durum);
  if (U_FAILURE(durum)) return ad;
  std::string sonuc;
  s.toUTF8String(sonuc);
  return sonuc;
}

// The family and style of a name "Family,Style"; nothing for other names.
std::optional<std::pair<std::string_view, std::string_view>> aileVeStil(std::string_view ad) {
  const std::size_t virgul = ad.find(',');
  if (virgul == std::string_view::npos || virgul == 0 || virgul + 1 == ad.size()) return std::nullopt;
  return std::pair{ad.substr(0, virgul), ad.substr(virgul + 1)};
}

// What is left of the loose key `anahtar` after the loose key of `metin`,
// or nothing when it does not begin with it; compared without making the key.
std::optional<std::string_view> gevsekTuket(std::string_view anahtar, std::string_view metin) {
  std::size_t i = 0;
  for (char c : metin) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) continue;
    if (i == anahtar.size() || anahtar[i] != c) return std::nullopt;
    ++i;
  }
  return anahtar.substr(i);
}

// Live faces, in index order, whose family and style the name gives: a
// "Family,Style" name by its two parts, any other name as family and style
// said together ("Liberation Sans Regular"); compared loosely, so that
// "TimesNewRoman,BoldItalic" is Times New Roman in Bold Italic.
std::vector<std::int64_t> aileStilAdaylari(const std::vector<Yuz>& yuzler, const std::string& ad) {
  const auto as = aileVeStil(ad);
  const std::string aile = Kutuphane::gevsekAnahtar(as ? as->first : ad);
  const std::string stil = as ? Kutuphane::gevsekAnahtar(as->second) : "";
  std::vector<std::int64_t> idler;
  for (const Yuz& y : yuzler) {
    if (y.olu()) continue;
    const auto kalan = gevsekTuket(aile, y.aile);
    if (!kalan || (as && !kalan->empty())) continue;
    const auto son = gevsekTuket(as ? std::string_view(stil) : *kalan, y.stil);
    if (son && son->empty()) idler.push_back(y.id);
  }
  return idler;
}

}  // namespace

std::optional<Kutuphane::BelgeFontlari> Kutuphane::dosyadakiFontlar(const std::string& yol) const {
  const auto belge = platform::MappedFile::open(yol, /*populate=*/false);
  if (!belge) return std::nullopt;

  std::vector<std::pair<std::string, std::string>> adlar;  // (composed, as found)
  for (const std::string& ad : DosyaTarayici::adlar(belge->bytes())) adlar.emplace_back(bilesik(ad), ad);
  std::sort(adlar.begin(), adlar.end());
  BelgeFontlari sonuc;
  if (adlar.empty()) return sonuc;

  // Candidates of each name, looked up under the lock; the face list is
  // shared storage, so the snapshot costs nothing.
  std::vector<std::vector<std::int64_t>> adaylar(adlar.size());
  std::vector<bool> tam(adlar.size());  // found by the exact index
  std::shared_ptr<const std::vector<Yuz>> yuzler;
  {
    std::lock_guard kilit(kilit_);
    yuzler = yuzler_;
    indeksleGerekirse();
    for (std::size_t i = 0; i < adlar.size(); ++i) {
      const std::string& ad = adlar[i].second;
      adaylar[i] = ps_.bul(kucukHarf(ad));
      tam[i] = !adaylar[i].empty();
      // A name the exact index knows never falls back to the loose one.
      if (!tam[i]) adaylar[i] = gevsek_.bul(gevsekAnahtar(ad));
    }
  }
  // By family and style: first for a "Family,Style" name, last for others.
  // The face list is a snapshot, so the search needs no lock.
  for (std::size_t i = 0; i < adlar.size(); ++i) {
    const std::string& ad = adlar[i].second;
    if (tam[i] || (!aileVeStil(ad) && !adaylar[i].empty())) continue;
    auto idler = aileStilAdaylari(*yuzler, ad);
    if (!idler.empty()) adaylar[i] = std::move(idler);
  }

  std::set<std::string> sistem;
  for (const std::string& ps : platform::availablePostScriptNames()) sistem.insert(kucukHarf(ps));
  const std::set<std::string> adobe = AdobeFonts::etkinler();
  const auto sistemdeAileStil = [](const std::string& ad) {
    const auto as = aileVeStil(ad);
    return as && !platform::facesOfFamilyAndStyle(std::string(as->first), std::string(as->second)).empty();
  };

  for (std::size_t i = 0; i < adlar.size(); ++i) {
    const std::string& ad = adlar[i].second;
    const auto canli = std::find_if(adaylar[i].begin(), adaylar[i].end(), [&](std::int64_t id) {
      return id >= 0 && static_cast<std::size_t>(id) < yuzler->size() && !(*yuzler)[id].olu();
    });
    if (canli != adaylar[i].end()) {
      sonuc.bulunan[ad] = *canli;
    } else if (sistem.count(kucukHarf(ad)) || adobe.count(gevsekAnahtar(ad)) || sistemdeAileStil(ad)) {
      sonuc.sistemde.push_back(ad);
    } else {
      sonuc.eksik.push_back(ad);
    }
  }
  return sonuc;
}

}  // namespace glifora
