#include "webcatalog/web_indirici.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/regular_file.hpp"
#include "platform/utf8.hpp"
#include "webcatalog/indirme_listesi.hpp"

namespace glifora::WebIndirici {

namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;
using platform::HttpGet;
using platform::HttpReply;

Hata bulunamadi(const std::string& aile) {
  return {"Google Fonts'ta " + aile + " bulunamadı."};
}
Hata baglantiYok() { return {"İnternete bağlanılamadı. Bağlantını kontrol edip yeniden dene."}; }
Hata dosyaYok(const std::string& aile) { return {aile + " için indirilecek dosya yok."}; }
Hata klasorYok(const fs::path& hedef) { return {"Klasör oluşturulamadı: " + hedef.string()}; }
Hata yaridaKaldi() { return {"İndirme yarıda kaldı. Bağlantını kontrol edip yeniden dene."}; }

// A hidden file in `klasor` for bytes on their way to a name of their own, so
// that neither a scan nor a font program ever sees half a file.
struct GeciciDosya {
  FileDescriptor fd;
  fs::path yol;
};

GeciciDosya geciciDosya(const fs::path& klasor) {
  std::string sablon = (klasor / ".indirme-XXXXXX").string();
  FileDescriptor fd(::mkostemp(sablon.data(), O_CLOEXEC));
  if (!fd) return {};
  ::fchmod(fd.get(), 0644);
  return {std::move(fd), sablon};
}

bool yerineKoy(GeciciDosya& gecici, const fs::path& hedef) {
  const bool tamam = ::fsync(gecici.fd.get()) == 0 && ::rename(gecici.yol.c_str(), hedef.c_str()) == 0;
  gecici.fd = FileDescriptor();
  if (!tamam) ::unlink(gecici.yol.c_str());
  return tamam;
}

void atomikYaz(const fs::path& klasor, const std::string& ad, const std::string& icerik) {
  GeciciDosya gecici = geciciDosya(klasor);
  if (!gecici.fd) return;
  const bool yazildi =
      ::write(gecici.fd.get(), icerik.data(), icerik.size()) == static_cast<ssize_t>(icerik.size());
  if (yazildi) {
    yerineKoy(gecici, klasor / ad);
  } else {
    ::unlink(gecici.yol.c_str());
  }
}

// The list, or the failure to report.
std::variant<Liste, Hata> listeyiAl(const std::string& aile, const Ayar& ayar) {
  const std::string adres =
      ayar.listeSunucusu + "/download/list?family=" + platform::percentEncoded(aile);
  HttpReply cevap;
  platform::httpGetAll({HttpGet{.url = adres, .maxBytes = ayar.listeSiniri}}, ayar.sureler,
                       [&](std::size_t, HttpReply r) { cevap = std::move(r); });
  if (cevap.status >= 400 && cevap.status <= 499) return bulunamadi(aile);
  if (!cevap.complete || cevap.status != 200 || !gecerliUtf8(cevap.body)) return baglantiYok();
  std::optional<Liste> liste = listeyiOku(cevap.body, ayar.dosyaSunucusu);
  if (!liste) return bulunamadi(aile);
  return std::move(*liste);
}

// Fetches every file at once into hidden files and moves each complete one
// to its name; the written paths in the order they finished. `hataVar` is set
// when any file failed. All completions arrive on this thread, so the
// results need no lock.
std::vector<fs::path> dosyalariIndir(const std::vector<Girdi>& dosyalar, const fs::path& hedef,
                                     const Ayar& ayar, bool& hataVar) {
  std::vector<GeciciDosya> geciciler;
  std::vector<fs::path> hedefler;
  std::vector<HttpGet> istekler;
  for (const Girdi& dosya : dosyalar) {
    GeciciDosya gecici = geciciDosya(hedef);
    if (!gecici.fd) {
      hataVar = true;
      continue;
    }
    istekler.push_back({.url = dosya.adres, .maxBytes = ayar.dosyaSiniri, .bodyFd = gecici.fd.get()});
    hedefler.push_back(hedef / *yerelAd(dosya.ad));
    geciciler.push_back(std::move(gecici));
  }
  std::vector<fs::path> yazilanlar;
  platform::httpGetAll(istekler, ayar.sureler, [&](std::size_t i, HttpReply cevap) {
    const bool iyi = cevap.complete && cevap.status == 200 && cevap.bodyBytes > KISA_GOVDE;
    if (iyi && yerineKoy(geciciler[i], hedefler[i])) {
      yazilanlar.push_back(hedefler[i]);
    } else {
      ::unlink(geciciler[i].yol.c_str());
      geciciler[i].fd = FileDescriptor();
      hataVar = true;
    }
  });
  return yazilanlar;
}

// Takes back a failed download: its font files, and the folder when only
// licence texts (or nothing) would remain.
void geriAl(const std::vector<fs::path>& yazilanlar, const fs::path& hedef) {
  std::error_code yoksay;
  for (const fs::path& dosya : yazilanlar) fs::remove(dosya, yoksay);
  bool yalnizLisans = true;
  fs::directory_iterator it(hedef, yoksay);
  if (yoksay) return;
  for (; it != fs::directory_iterator(); it.increment(yoksay)) {
    if (yoksay) return;
    yalnizLisans &= lisansAdi(it->path().filename().string());
  }
  if (yalnizLisans) fs::remove_all(hedef, yoksay);
}

Sonuc calis(const std::string& aile, const fs::path& hedef, const Ayar& ayar) {
  std::variant<Liste, Hata> alinan = listeyiAl(aile, ayar);
  if (Hata* hata = std::get_if<Hata>(&alinan)) return *hata;
  const Liste& liste = std::get<Liste>(alinan);

  const std::vector<Girdi> secilen = secilecekler(liste.dosyalar, aile);
  if (secilen.empty()) return dosyaYok(aile);

  std::error_code hata;
  fs::create_directories(hedef, hata);
  if (hata || !fs::is_directory(hedef)) return klasorYok(hedef);
  for (const Lisans& lisans : liste.lisanslar) {
    if (std::optional<std::string> ad = yerelAd(lisans.ad)) atomikYaz(hedef, *ad, lisans.icerik);
  }

  bool hataVar = false;
  std::vector<fs::path> yazilanlar = dosyalariIndir(secilen, hedef, ayar, hataVar);
  if (!yazilanlar.empty() && !hataVar) return yazilanlar;
  geriAl(yazilanlar, hedef);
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
    } catch (const std::exception&) {
      // Out of memory or a path the file system refuses: still one answer.
    }
    bitince(std::move(sonuc));
  }).detach();
}

}  // namespace glifora::WebIndirici
