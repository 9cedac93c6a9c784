#include "webcatalog/web_indirici.hpp"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/file_lock.hpp"
#include "platform/regular_file.hpp"
#include "platform/utf8.hpp"
#include "webcatalog/indirme_listesi.hpp"

namespace glifora::WebIndirici {

namespace {

namespace fs = std::filesystem;
using platform::HttpGet;
using platform::HttpReply;

Hata bulunamadi(const std::string& aile) {
  return {"Google Fonts'ta " + aile + " bulunamadı."};
}
Hata baglantiYok() { return {"İnternete bağlanılamadı. Bağlantını kontrol edip yeniden dene."}; }
Hata dosyaYok(const std::string& aile) { return {aile + " için indirilecek dosya yok."}; }
Hata klasorYok(const fs::path& hedef) { return {"Klasör oluşturulamadı: " + hedef.string()}; }
Hata yaridaKaldi() { return {"İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene."}; }

// The lock file that serialises downloads into one family folder, across
// threads and processes; hidden, so that scans pass it by.
constexpr const char* KILIT_DOSYASI = ".glifora-indirme.lock";

// Holds the family folder for one download. The lock file goes with the
// lock, so a finished download leaves nothing of its own behind; a waiter on
// the removed file locks a new one (see platform::FileLock).
class AileKilidi {
 public:
  explicit AileKilidi(const fs::path& klasor)
      : yol_(klasor / KILIT_DOSYASI), kilit_(yol_.string()) {}
  ~AileKilidi() {
    if (kilit_.held()) ::unlink(yol_.c_str());
  }
  bool tutuluyor() const { return kilit_.held(); }

 private:
  fs::path yol_;
  platform::FileLock kilit_;
};

// Makes `hedef` and locks it; nothing when the folder cannot be made. A
// download that failed in another process may remove the folder between the
// two steps, so the pair is tried again.
std::unique_ptr<AileKilidi> klasoruKilitle(const fs::path& hedef) {
  for (int deneme = 0; deneme < 3; ++deneme) {
    std::error_code hata;
    fs::create_directories(hedef, hata);
    if (hata || !fs::is_directory(hedef)) return nullptr;
    auto kilit = std::make_unique<AileKilidi>(hedef);
    if (kilit->tutuluyor()) return kilit;
  }
  return nullptr;
}

// The list, or the failure to report.
std::variant<Liste, Hata> listeyiAl(const std::string& aile, const Ayar& ayar) {
  const std::string adres =
      ayar.listeSunucusu + "/download/list?family=" + platform::percentEncoded(aile);
  HttpReply cevap;
  platform::httpGetAll({HttpGet{.url = adres, .maxBytes = ayar.listeSiniri}}, ayar.sureler,
                       [&](std::size_t, HttpReply r) { cevap = std::move(r); });
  if (cevap.status >= 400 && cevap.status <= 499) return bulunamadi(aile);
  if (!cevap.complete || cevap.status != 200 || cevap.body.empty() || !gecerliUtf8(cevap.body)) {
    return baglantiYok();
  }
  std::optional<Liste> liste = listeyiOku(cevap.body, ayar.dosyaSunucusu);
  if (!liste) return bulunamadi(aile);
  return std::move(*liste);
}

// Fetches every file at once, each into a staged file of `hedef`, and moves
// them into place together only when all have arrived, so that files of an
// earlier download are replaced only by a whole new set. The paths written in
// the order their downloads finished; nothing when any file failed. All
// completions arrive on this thread, so the results need no lock.
std::optional<std::vector<fs::path>> dosyalariIndir(const std::vector<Girdi>& dosyalar,
                                                    const fs::path& hedef, const Ayar& ayar) {
  platform::StagedFiles gecici;
  std::vector<fs::path> hedefler;
  std::vector<HttpGet> istekler;
  for (const Girdi& dosya : dosyalar) {
    hedefler.push_back(hedef / *yerelAd(dosya.ad));
    const int fd = gecici.add(hedefler.back().string());
    if (fd < 0) return std::nullopt;
    istekler.push_back({.url = dosya.adres, .maxBytes = ayar.dosyaSiniri, .bodyFd = fd,
                        .host = ayar.dosyaSunucusu});
  }
  std::vector<fs::path> bitenler;
  bool hataVar = false;
  platform::httpGetAll(istekler, ayar.sureler, [&](std::size_t i, HttpReply cevap) {
    if (cevap.complete && cevap.status == 200 && cevap.bodyBytes > KISA_GOVDE) {
      bitenler.push_back(hedefler[i]);
    } else {
      hataVar = true;
    }
  });
  if (hataVar || bitenler.empty() || !gecici.commit()) return std::nullopt;
  return bitenler;
}

// After a failed download, with the folder locked: when nothing but licence
// texts remain (no earlier download put fonts there), removes them and says
// that the folder may go.
bool yalnizLisanslariSil(const fs::path& hedef) {
  std::error_code hata;
  std::vector<fs::path> lisanslar;
  for (fs::directory_iterator it(hedef, hata); !hata && it != fs::directory_iterator();
       it.increment(hata)) {
    const std::string ad = it->path().filename().string();
    if (ad == KILIT_DOSYASI) continue;
    if (!lisansAdi(ad)) return false;
    lisanslar.push_back(it->path());
  }
  if (hata) return false;
  for (const fs::path& lisans : lisanslar) fs::remove(lisans, hata);
  return true;
}

Sonuc calis(const std::string& aile, const fs::path& hedef, const Ayar& ayar) {
  std::variant<Liste, Hata> alinan = listeyiAl(aile, ayar);
  if (Hata* hata = std::get_if<Hata>(&alinan)) return *hata;
  const Liste& liste = std::get<Liste>(alinan);

  const std::vector<Girdi> secilen = secilecekler(liste.dosyalar, aile);
  if (secilen.empty()) return dosyaYok(aile);

  std::optional<std::vector<fs::path>> yazilanlar;
  bool klasorBosaldi = false;
  {
    const std::unique_ptr<AileKilidi> kilit = klasoruKilitle(hedef);
    if (!kilit) return klasorYok(hedef);
    for (const Lisans& lisans : liste.lisanslar) {
      if (std::optional<std::string> ad = yerelAd(lisans.ad)) {
        platform::writeFileAtomically((hedef / *ad).string(), lisans.icerik);
      }
    }
    yazilanlar = dosyalariIndir(secilen, hedef, ayar);
    if (!yazilanlar) klasorBosaldi = yalnizLisanslariSil(hedef);
  }
  if (yazilanlar) return std::move(*yazilanlar);
  // Removed only when empty, after the lock file went with the lock: a
  // download that waited for this one may have made its own lock file there.
  std::error_code yoksay;
  if (klasorBosaldi) fs::remove(hedef, yoksay);
  return yaridaKaldi();
}

}  // namespace

Ayar Ayar::ortamdan() {
  Ayar ayar;
  if (const char* liste = std::getenv("GLIFORA_GOOGLE_FONTS_LIST"); liste && *liste) {
    ayar.listeSunucusu = liste;
  }
  if (const char* dosya = std::getenv("GLIFORA_GOOGLE_FONTS_STATIC"); dosya && *dosya) {
    ayar.dosyaSunucusu = dosya;
  }
  return ayar;
}

void indir(const std::string& aile, const std::filesystem::path& hedef,
           std::function<void(Sonuc)> bitince, const Ayar& ayar) {
  std::thread([aile, hedef, bitince = std::move(bitince), ayar] {
    Sonuc sonuc = yaridaKaldi();
    try {
      sonuc = calis(aile, hedef, ayar);
    } catch (...) {
      // Out of memory or a path the file system refuses: still one answer.
    }
    bitince(std::move(sonuc));
  }).detach();
}

}  // namespace glifora::WebIndirici
