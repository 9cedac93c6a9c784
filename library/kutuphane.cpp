#include "library/kutuphane.hpp"

#include <ctime>
#include <system_error>
#include <utility>

#include "library/dizin_okuyucu.hpp"
#include "platform/mounts.hpp"
#include "platform/parallel.hpp"
#include "platform/places.hpp"
#include "platform/regular_file.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

const char* const AYARLAR_DOSYASI = "ayarlar.json";
const char* const DIZIN_DOSYASI = "dizin.json";
const char* const ETKIN_DOSYASI = "etkin.json";
const char* const BAGLAMA_DOSYASI = "baglama.json";
// In the order of `Kutuphane::Dosya`.
const char* const DOSYA_ADLARI[] = {AYARLAR_DOSYASI, DIZIN_DOSYASI, ETKIN_DOSYASI,
                                    BAGLAMA_DOSYASI};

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

Kutuphane::Islem::Islem(Kutuphane& k) : k_(k), kilit_(k.kilit_) {
  if (k_.islemDerinligi_++ > 0) return;
  const auto bas = std::chrono::steady_clock::now();
  // A support folder that cannot hold the lock file cannot take our writes
  // either; the change then goes on as a single process would.
  k_.dosyaKilidi_.emplace((k_.destek_ / KILIT).string());
  k_.sayac_.bekleme += std::chrono::steady_clock::now() - bas;
  // Every writer of the support folder stages its files under this lock, so
  // a temporary found now is a killed process's (a whole index, perhaps).
  if (k_.dosyaKilidi_->held()) platform::removeLeftTemporaries(k_.destek_.string());
  ++k_.sayac_.islem;
  k_.disaridan_ = k_.tazele();
  k_.bildirilmemis_ |= k_.disaridan_;
  if (k_.disaridan_) ++k_.sayac_.catisma;
}

Kutuphane::Islem::~Islem() {
  if (--k_.islemDerinligi_ == 0) k_.dosyaKilidi_.reset();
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

  // Files are replaced whole by renaming, so reading needs no lock.
  for (Dosya d : {Dosya::ayarlar, Dosya::dizin, Dosya::etkin, Dosya::baglama}) {
    dosyaYukle(d, /*kurulus=*/true);
  }
  dizinDegisti();
  ulasilamayanlariBul();
}

bool Kutuphane::dosyaYukle(Dosya dosya, bool kurulus) {
  const std::size_t i = static_cast<std::size_t>(dosya);
  const char* ad = DOSYA_ADLARI[i];
  auto metin = platform::readStoredFile((destek_ / ad).string(), DIZIN_DOLGUSU);
  kimlik_[i] = metin ? std::optional(metin->identity) : std::nullopt;
  if (!metin) return false;
  switch (dosya) {
    case Dosya::ayarlar:
      if (auto ayar = ayarlarMetniOku(metin->bytes)) {
        ayar_ = std::move(*ayar);
      } else {
        yedekle(ad);
        if (kurulus) ayar_ = Ayarlar();
      }
      break;
    case Dosya::dizin:
      if (auto yuzler = dizinOku(metin->bytes, metin->bytes.capacity())) {
        yuzler_ = std::make_shared<const std::vector<Yuz>>(std::move(*yuzler));
      } else {
        yedekle(ad);
        if (kurulus) yuzler_ = std::make_shared<const std::vector<Yuz>>();
      }
      break;
    case Dosya::etkin:
      // No backup: an undecodable active set starts empty.
      if (auto etkin = etkinHaritasiOku(metin->bytes)) {
        etkin_ = std::make_shared<const EtkinHaritasi>(std::move(*etkin));
      } else {
        etkin_ = std::make_shared<const EtkinHaritasi>();
      }
      break;
    case Dosya::baglama:
      // Derived by every scan; an unreadable file only loses what it knew.
      if (auto baglamalar = baglamaHaritasiOku(metin->bytes)) baglamalar_ = std::move(*baglamalar);
      break;
  }
  return true;
}

unsigned Kutuphane::tazele() {
  std::lock_guard kilit(kilit_);
  unsigned degisen = 0;
  const Ayarlar onceki = ayar_;
  for (Dosya d : {Dosya::ayarlar, Dosya::dizin, Dosya::etkin, Dosya::baglama}) {
    const std::size_t i = static_cast<std::size_t>(d);
    if (platform::fileIdentity((destek_ / DOSYA_ADLARI[i]).string()) == kimlik_[i]) continue;
    if (!dosyaYukle(d, /*kurulus=*/false)) continue;
    if (d == Dosya::dizin) degisen |= DIZIN;
    if (d == Dosya::etkin) degisen |= ETKIN;
  }
  if (ayar_.son != onceki.son) degisen |= SON;
  Ayarlar sonsuz = ayar_;
  sonsuz.son = onceki.son;
  if (sonsuz != onceki) degisen |= AYAR;
  if (degisen & DIZIN) dizinDegisti();
  if (ayar_.klasorler != onceki.klasorler) ulasilamayanlariBul();
  return degisen;
}

unsigned Kutuphane::disaridanYenile() {
  std::lock_guard kilit(kilit_);
  return tazele() | std::exchange(bildirilmemis_, 0);
}

Kutuphane::KilitSayaci Kutuphane::kilitSayaci() const {
  std::lock_guard kilit(kilit_);
  return sayac_;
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
  Islem islem(*this);
  degistir(ayar_);
  ayarKaydet();
}

void Kutuphane::ayarKaydet() {
  Islem islem(*this);
  yaz(AYARLAR_DOSYASI, ayarlarMetni(ayar_));
}

void Kutuphane::etkinKaydet() { yaz(ETKIN_DOSYASI, etkinMetni(*etkin_)); }

void Kutuphane::dizinKaydet() {
  std::shared_ptr<const std::vector<Yuz>> yuzler;
  {
    std::lock_guard kilit(kilit_);
    yuzler = yuzler_;
  }
  yaz(DIZIN_DOSYASI, dizinMetni(*yuzler));
}

void Kutuphane::baglamaKaydet() { yaz(BAGLAMA_DOSYASI, baglamaMetni(baglamalar_)); }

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
  indeksleGerekirse();
  return ps_.bul(kucukAd);
}

std::vector<std::int64_t> Kutuphane::gevsekIle(const std::string& anahtar) const {
  std::lock_guard kilit(kilit_);
  indeksleGerekirse();
  return gevsek_.bul(anahtar);
}

void Kutuphane::dizinDegisti() {
  indeksKaynagi_.reset();
  ps_ = AdIndeksi();
  gevsek_ = AdIndeksi();
  ++surum_;
}

void Kutuphane::indeksleGerekirse() const {
  if (indeksKaynagi_ == yuzler_) return;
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
  indeksKaynagi_ = yuzler_;
}

void Kutuphane::yedekle(const std::string& dosyaAdi) {
  std::error_code ec;
  fs::path kopya = destek_ / (dosyaAdi + ".bozuk-" + yerelZamanDamgasi());
  // An existing backup of the same second is kept; the copy then fails.
  fs::copy_file(destek_ / dosyaAdi, kopya, fs::copy_options::none, ec);
}

bool Kutuphane::yaz(const std::string& dosyaAdi, std::string_view icerik) {
  const std::string yol = (destek_ / dosyaAdi).string();
  if (!platform::writeFileAtomically(yol, icerik)) return false;
  // What this process wrote is what it holds: the next refresh skips it.
  for (std::size_t i = 0; i < DOSYA_SAYISI; ++i) {
    if (dosyaAdi == DOSYA_ADLARI[i]) kimlik_[i] = platform::fileIdentity(yol);
  }
  return true;
}

}  // namespace glifora
