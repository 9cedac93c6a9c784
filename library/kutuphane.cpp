#include "library/kutuphane.hpp"

#include <ctime>
#include <system_error>

#include "platform/mapped_file.hpp"
#include "platform/mounts.hpp"
#include "platform/parallel.hpp"
#include "platform/places.hpp"
#include "platform/regular_file.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

const char* const AYARLAR = "ayarlar.json";
const char* const DIZIN = "dizin.json";
const char* const ETKIN = "etkin.json";
const char* const BAGLAMA = "baglama.json";

// The whole file, or nothing when it is missing or unreadable. Our files are
// only ever replaced by renaming, never shortened in place, so mapping them
// is safe; the index runs to tens of megabytes and is read whole.
std::optional<platform::MappedFile> dosyaOku(const fs::path& yol) {
  return platform::MappedFile::open(yol.string(), /*populate=*/true);
}

// True when `yol` is the folder `ust` or lies inside it.
bool altinda(const std::string& yol, const std::string& ust) {
  return ust == "/" || yol == ust || (yol.starts_with(ust) && yol[ust.size()] == '/');
}

// True when the file system that was mounted at `baglama` and held the
// folder (real path `gercek`) is mounted there no more: the folder now shows
// what lies beneath the mount point. A plain folder that was emptied keeps
// its file system and is not taken for this.
bool dosyaSistemiGitti(const std::string& baglama, const std::string& gercek) {
  // The root file system is always there; a folder that leads elsewhere now
  // is not on that file system any more.
  if (baglama == "/" || !altinda(gercek, baglama)) return false;
  const std::string simdiki = platform::mountPointOf(gercek);
  return !simdiki.empty() && !altinda(simdiki, baglama);
}

// Local time as yyyyMMdd-HHmmss.
std::string yerelZamanDamgasi() {
  std::time_t simdi = std::time(nullptr);
  std::tm yerel{};
  localtime_r(&simdi, &yerel);
  char metin[32];
  std::strftime(metin, sizeof metin, "%Y%m%d-%H%M%S", &yerel);
  return metin;
}

}  // namespace

Kutuphane::Yerler Kutuphane::Yerler::kullanici() {
  fs::path veri = platform::dataHome();
  return {veri / "com.ardenmoor.glifora", veri / "com.quillfen.glifora", veri / "fonts"};
}

Kutuphane& Kutuphane::shared() {
  static Kutuphane ornek(Yerler::kullanici());
  return ornek;
}

Kutuphane::Kutuphane(Yerler yerler)
    : destek_(std::move(yerler.destek)),
      hedef_(std::move(yerler.hedef)),
      yuzler_(std::make_shared<const std::vector<Yuz>>()),
      etkin_(std::make_shared<const EtkinHaritasi>()) {
  std::error_code ec;
  // The older support folder is copied once, when ours does not exist yet.
  if (!fs::exists(fs::symlink_status(destek_, ec)) && fs::exists(yerler.eski, ec)) {
    fs::copy(yerler.eski, destek_, fs::copy_options::recursive, ec);
  }
  fs::create_directories(destek_, ec);

  if (auto metin = dosyaOku(destek_ / AYARLAR)) {
    if (auto ayar = ayarlarMetniOku(metin->bytes())) {
      ayar_ = std::move(*ayar);
    } else {
      yedekle(AYARLAR);
    }
  }
  if (auto metin = dosyaOku(destek_ / DIZIN)) {
    if (auto yuzler = dizinOku(metin->bytes())) {
      yuzler_ = std::make_shared<const std::vector<Yuz>>(std::move(*yuzler));
    } else {
      yedekle(DIZIN);
    }
  }
  if (auto metin = dosyaOku(destek_ / ETKIN)) {
    if (auto etkin = etkinHaritasiOku(metin->bytes())) {
      etkin_ = std::make_shared<const EtkinHaritasi>(std::move(*etkin));
    }
  }
  // Derived by every scan; an unreadable file only loses what it knew.
  if (auto metin = dosyaOku(destek_ / BAGLAMA)) {
    if (auto baglamalar = baglamaHaritasiOku(metin->bytes())) baglamalar_ = std::move(*baglamalar);
  }
  indeksle();
  ulasilamayanlariBul();
}

Kutuphane::Anlik Kutuphane::anlik() const {
  std::lock_guard kilit(kilit_);
  return {yuzler_, etkin_, static_cast<std::int64_t>(okunamayan_.size()), ulasilamayan_, surum_};
}

std::optional<Yuz> Kutuphane::yuz(std::int64_t id) const {
  std::lock_guard kilit(kilit_);
  if (id < 0 || id >= static_cast<std::int64_t>(yuzler_->size())) return std::nullopt;
  return (*yuzler_)[static_cast<std::size_t>(id)];
}

std::vector<std::int64_t> Kutuphane::etkinIdler() const {
  std::lock_guard kilit(kilit_);
  std::vector<std::int64_t> idler;
  idler.reserve(etkin_->size());
  for (const auto& [id, e] : *etkin_) idler.push_back(id);
  return idler;
}

std::vector<std::string> Kutuphane::okunamayanlar() const {
  std::lock_guard kilit(kilit_);
  return okunamayan_;
}

Ayarlar Kutuphane::ayarAnlik() const {
  std::lock_guard kilit(kilit_);
  return ayar_;
}

void Kutuphane::ayarDegistir(const std::function<void(Ayarlar&)>& degistir) {
  std::lock_guard kilit(kilit_);
  degistir(ayar_);
  ayarKaydet();
}

void Kutuphane::ayarKaydet() {
  std::lock_guard kilit(kilit_);
  yaz(AYARLAR, ayarlarMetni(ayar_));
}

void Kutuphane::etkinKaydet() { yaz(ETKIN, etkinMetni(*etkin_)); }

void Kutuphane::dizinKaydet() {
  std::shared_ptr<const std::vector<Yuz>> yuzler;
  {
    std::lock_guard kilit(kilit_);
    yuzler = yuzler_;
  }
  yaz(DIZIN, dizinMetni(*yuzler));
}

void Kutuphane::baglamaKaydet() { yaz(BAGLAMA, baglamaMetni(baglamalar_)); }

void Kutuphane::ulasilamayanlariBul() {
  std::vector<std::string> klasorler;
  BaglamaHaritasi baglamalar;
  {
    std::lock_guard kilit(kilit_);
    klasorler = ayar_.klasorler;
    baglamalar = baglamalar_;
  }
  std::set<std::string> yok;
  for (const std::string& k : klasorler) {
    std::error_code ec;
    auto baglama = baglamalar.find(k);
    if (!fs::exists(k, ec) ||
        (baglama != baglamalar.end() && dosyaSistemiGitti(baglama->second, gercekYol(k)))) {
      yok.insert(k);
    }
  }
  std::lock_guard kilit(kilit_);
  ulasilamayan_ = std::move(yok);
}

std::vector<std::int64_t> Kutuphane::adIle(const std::string& kucukAd) const {
  std::lock_guard kilit(kilit_);
  return ps_.bul(kucukAd);
}

std::vector<std::int64_t> Kutuphane::gevsekIle(const std::string& anahtar) const {
  std::lock_guard kilit(kilit_);
  return gevsek_.bul(anahtar);
}

void Kutuphane::indeksle() {
  // The two indices are independent; build them side by side.
  const std::vector<Yuz>& yuzler = *yuzler_;
  AdIndeksi ps, gevsek;
  platform::parallelFor(2, [&](std::size_t hangisi) {
    AdIndeksi& indeks = hangisi == 0 ? ps : gevsek;
    // Two names a face, a few dozen bytes each.
    indeks.ayir(2 * yuzler.size(), 48 * yuzler.size());
    for (const Yuz& y : yuzler) {
      if (y.olu()) continue;
      for (const std::string* ad : {&y.ps, &y.tamAd}) {
        if (!ad->empty()) indeks.ekle(hangisi == 0 ? kucukHarf(*ad) : gevsekAnahtar(*ad), y.id);
      }
    }
    indeks.bitir();
  });
  ps_ = std::move(ps);
  gevsek_ = std::move(gevsek);
  ++surum_;
}

void Kutuphane::yedekle(const std::string& dosyaAdi) {
  std::error_code ec;
  fs::path kopya = destek_ / (dosyaAdi + ".bozuk-" + yerelZamanDamgasi());
  // An existing backup of the same second is kept; the copy then fails.
  fs::copy_file(destek_ / dosyaAdi, kopya, fs::copy_options::none, ec);
}

bool Kutuphane::yaz(const std::string& dosyaAdi, std::string_view icerik) {
  return platform::writeFileAtomically((destek_ / dosyaAdi).string(), icerik);
}

}  // namespace glifora
