// Matching the font names of a design document against the library: the
// exact name index first (PostScript and full names, lower-cased), the loose
// index only for names the exact one does not know, then the system's fonts
// and Adobe Fonts.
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
  std::shared_ptr<const std::vector<Yuz>> yuzler;
  {
    std::lock_guard kilit(kilit_);
    yuzler = yuzler_;
    for (std::size_t i = 0; i < adlar.size(); ++i) {
      const std::string& ad = adlar[i].second;
      adaylar[i] = ps_.bul(kucukHarf(ad));
      // A name the exact index knows never falls back to the loose one.
      if (adaylar[i].empty()) adaylar[i] = gevsek_.bul(gevsekAnahtar(ad));
    }
  }

  std::set<std::string> sistem;
  for (const std::string& ps : platform::availablePostScriptNames()) sistem.insert(kucukHarf(ps));
  const std::set<std::string> adobe = AdobeFonts::etkinler();

  for (std::size_t i = 0; i < adlar.size(); ++i) {
    const std::string& ad = adlar[i].second;
    const auto canli = std::find_if(adaylar[i].begin(), adaylar[i].end(), [&](std::int64_t id) {
      return id >= 0 && static_cast<std::size_t>(id) < yuzler->size() && !(*yuzler)[id].olu();
    });
    if (canli != adaylar[i].end()) {
      sonuc.bulunan[ad] = *canli;
    } else if (sistem.count(kucukHarf(ad)) || adobe.count(gevsekAnahtar(ad))) {
      sonuc.sistemde.push_back(ad);
    } else {
      sonuc.eksik.push_back(ad);
    }
  }
  return sonuc;
}

}  // namespace glifora
