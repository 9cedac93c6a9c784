// Scanning the library folders into the index.
//
// Ids are positions and never change while the index exists: the merge walks
// the old faces in id order and appends every one of them (with fresh data
// when its file still holds it, as a tombstone when the file is gone, as it
// was when its folder is unreachable), then appends the faces that are new.
// Faces are matched by path, PostScript name and style, so ids survive
// re-reading a file.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "library/kutuphane.hpp"
#include "library/oku.hpp"
#include "library/tur.hpp"
#include "platform/utf8.hpp"
#include "platform/mounts.hpp"
#include "platform/parallel.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

const char* const DIZIN_SURUM_DOSYASI = "dizin.surum";

struct Aday {
  const std::string* kok;  // the library folder as listed in the settings
  std::string yol;
};

bool gizli(const fs::path& yol) {
  std::string ad = yol.filename().string();
  return !ad.empty() && ad[0] == '.';
}

bool fontUzantisi(const fs::path& yol) {
  std::string uzanti = yol.extension().string();
  if (uzanti.size() < 2) return false;
  uzanti.erase(0, 1);
  for (char& c : uzanti) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return UZANTILAR.find(uzanti) != UZANTILAR.end();
}

// Depth first, each folder's entries in name order, so that file order (and
// with it the ids of new faces) is the same for the same folder content.
// Hidden items are skipped and links to folders are not followed, so a link
// loop ends the walk instead of running it forever. A folder that cannot be
// read adds nothing.
void yuru(const fs::path& klasor, const std::string& kok, std::vector<Aday>& dosyalar) {
  std::error_code ec;
  fs::directory_iterator it(klasor, fs::directory_options::skip_permission_denied, ec);
  if (ec) return;
  std::vector<fs::directory_entry> girdiler;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!gizli(it->path())) girdiler.push_back(*it);
  }
  std::sort(girdiler.begin(), girdiler.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& g : girdiler) {
    std::error_code durumHatasi;
    if (g.is_directory(durumHatasi) && !g.is_symlink(durumHatasi)) {
      yuru(g.path(), kok, dosyalar);
    } else if (fontUzantisi(g.path())) {
      dosyalar.push_back({&kok, g.path().string()});
    }
  }
}

std::string yuzAnahtari(const Yuz& y) { return y.yol + '\x01' + y.ps + '\x01' + y.stil; }

// The new index: every old face in id order (with fresh data when a file
// still holds it, as a tombstone when it is gone, as it was when its folder
// is unreachable), then the faces that are new.
std::shared_ptr<const std::vector<Yuz>> birlestir(const std::vector<Yuz>& eskiler,
                                                  const std::vector<Yuz>& yeniler,
                                                  const std::set<std::string>& ulasilamayan) {
  std::unordered_map<std::string, std::size_t> anahtarlar;
  anahtarlar.reserve(yeniler.size());
  for (std::size_t i = 0; i < yeniler.size(); ++i) anahtarlar[yuzAnahtari(yeniler[i])] = i;

  std::vector<const Yuz*> sirali;
  sirali.reserve(eskiler.size());
  for (const Yuz& y : eskiler) sirali.push_back(&y);
  std::stable_sort(sirali.begin(), sirali.end(),
                   [](const Yuz* a, const Yuz* b) { return a->id < b->id; });

  auto birlesik = std::make_shared<std::vector<Yuz>>();
  birlesik->reserve(eskiler.size() + yeniler.size());
  for (const Yuz* eski : sirali) {
    auto it = anahtarlar.find(yuzAnahtari(*eski));
    Yuz y;
    if (it != anahtarlar.end()) {
      y = yeniler[it->second];
      anahtarlar.erase(it);
    } else {
      y = *eski;
      if (y.olu() || !ulasilamayan.count(y.kok)) y.silindi = true;
    }
    y.id = static_cast<std::int64_t>(birlesik->size());
    birlesik->push_back(std::move(y));
  }
  // Faces sharing a key that no old face took are all appended.
  for (const Yuz& yeni : yeniler) {
    if (!anahtarlar.count(yuzAnahtari(yeni))) continue;
    Yuz y = yeni;
    y.id = static_cast<std::int64_t>(birlesik->size());
    birlesik->push_back(std::move(y));
  }
  return birlesik;
}

struct DosyaSonucu {
  OkunanDosya okunan;  // a reused file's records carry their stored class as confidence
  bool okunamadi = false;
};

}  // namespace

void Kutuphane::tara(const Ilerleme& ilerleme) {
  std::lock_guard taramaKilidi(taramaKilidi_);
  // The folders and the index as other processes left them.
  disaridanYenile();
  ulasilamayanlariBul();

  std::shared_ptr<const std::vector<Yuz>> eskiler;
  std::vector<std::string> klasorler;
  std::set<std::string> ulasilamayan;
  BaglamaHaritasi eskiBaglamalar;
  {
    std::lock_guard kilit(kilit_);
    eskiler = yuzler_;
    klasorler = ayar_.klasorler;
    ulasilamayan = ulasilamayan_;
    eskiBaglamalar = baglamalar_;
  }

  // The walk, the real path of each folder (the first listing counts) and
  // the mount point of its file system; an unreachable folder keeps the
  // mount point its faces were read from.
  std::vector<Aday> dosyalar;
  std::map<std::string, std::string> gercekKoklar;
  BaglamaHaritasi baglamalar;
  for (const std::string& k : klasorler) {
    std::string baglama;
    if (!ulasilamayan.count(k)) {
      std::string gercek = gercekYol(k);
      baglama = platform::mountPointOf(gercek);
      gercekKoklar.emplace(k, gercek);
      yuru(gercek, k, dosyalar);
    }
    if (baglama.empty()) {
      if (auto eski = eskiBaglamalar.find(k); eski != eskiBaglamalar.end()) baglama = eski->second;
    }
    if (!baglama.empty()) baglamalar.emplace(k, std::move(baglama));
  }

  // Stored records may be reused only when they were written in this format.
  std::unordered_map<std::string, std::vector<const Yuz*>> yeniden;
  {
    std::ifstream f(destek_ / DIZIN_SURUM_DOSYASI);
    std::string surum((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.good() || f.eof()) {
      if (surum == std::to_string(DIZIN_SURUM)) {
        for (const Yuz& y : *eskiler) {
          if (!y.olu()) yeniden[y.yol].push_back(&y);
        }
      }
    }
  }

  const std::size_t n = dosyalar.size();
  std::vector<DosyaSonucu> sonuclar(n);
  std::mutex sayacKilidi;
  std::int64_t biten = 0;
  platform::parallelFor(n, [&](std::size_t i) {
    const Aday& d = dosyalar[i];
    struct stat st {};
    std::int64_t boyut = 0;
    double zaman = 0;
    if (::stat(d.yol.c_str(), &st) == 0) {
      boyut = st.st_size;
      zaman = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
    }
    DosyaSonucu& sonuc = sonuclar[i];
    auto eski = yeniden.find(d.yol);
    if (eski != yeniden.end() && !eski->second.empty() && eski->second.front()->boyut == boyut &&
        eski->second.front()->zaman == zaman && eski->second.front()->kok == *d.kok) {
      for (const Yuz* y : eski->second) {
        sonuc.okunan.yuzler.push_back(*y);
        sonuc.okunan.guven.push_back(kayitliGuven(y->tur));
      }
    } else if (gecerliUtf8(d.yol)) {  // other paths cannot be stored faithfully
      auto gercek = gercekKoklar.find(*d.kok);
      sonuc.okunan = yuzleriOku(d.yol, *d.kok,
                                gercek == gercekKoklar.end() ? *d.kok : gercek->second, boyut,
                                zaman);
    }
    sonuc.okunamadi = sonuc.okunan.yuzler.empty();

    std::int64_t sayac;
    {
      std::lock_guard kilit(sayacKilidi);
      sayac = ++biten;
    }
    if (ilerleme && (sayac % 50 == 0 || sayac == static_cast<std::int64_t>(n))) {
      ilerleme(sayac, static_cast<std::int64_t>(n));
    }
  });

  std::vector<Yuz> yeniler;
  std::vector<std::optional<Ozellik::Olasilik>> guven;
  std::vector<std::string> okunamayan;
  for (std::size_t i = 0; i < n; ++i) {
    if (sonuclar[i].okunamadi) okunamayan.push_back(dosyalar[i].yol);
    OkunanDosya& o = sonuclar[i].okunan;
    for (std::size_t j = 0; j < o.yuzler.size(); ++j) {
      yeniler.push_back(std::move(o.yuzler[j]));
      guven.push_back(j < o.guven.size() ? o.guven[j] : std::nullopt);
    }
  }
  sonuclar.clear();

  // One class per family, "yazi?" included: the faces' confidence decides.
  aileTurleriniBelirle(yeniler, guven);

  // Another process may have stored an index of its own while the files
  // were read; the faces read here are then merged into that one instead.
  Islem islem(*this);
  // It may have changed the folders too. One added since this walk began
  // was not walked here: its faces and mount point stay as that process
  // left them. Faces read from one removed since are not added.
  const std::set<std::string> simdiki(ayar_.klasorler.begin(), ayar_.klasorler.end());
  for (const std::string& k : simdiki) {
    if (std::find(klasorler.begin(), klasorler.end(), k) != klasorler.end()) continue;
    ulasilamayan.insert(k);
    if (auto b = baglamalar_.find(k); b != baglamalar_.end()) baglamalar.insert(*b);
  }
  std::erase_if(yeniler, [&](const Yuz& y) { return !simdiki.contains(y.kok); });
  std::erase_if(baglamalar, [&](const auto& b) { return !simdiki.contains(b.first); });
  yuzler_ = birlestir(*yuzler_, yeniler, ulasilamayan);
  okunamayan_ = std::move(okunamayan);
  dizinDegisti();
  // Entries move to new ids with their files, whose session links stay as
  // they are; an entry whose file is gone goes with its link, which
  // fontconfig would otherwise keep listing from its cache.
  std::vector<Etkin> kayitlilar;
  for (const auto& [id, e] : *etkin_) {
    if (e.yontem == "kayit") kayitlilar.push_back(e);
  }
  etkinEsle();
  birak(kayitlilar);  // only those that no entry holds any more
  etkinKaydet();
  if (baglamalar != baglamalar_) {
    baglamalar_ = std::move(baglamalar);
    baglamaKaydet();
  }
  dizinKaydet();
  yaz(DIZIN_SURUM_DOSYASI, std::to_string(DIZIN_SURUM));
}

void Kutuphane::etkinEsle() {
  std::unordered_map<std::string, std::vector<std::int64_t>> yoldakiler;
  for (const Yuz& y : *yuzler_) {
    if (!y.olu()) yoldakiler[y.yol].push_back(y.id);
  }
  const auto sayi = static_cast<std::int64_t>(yuzler_->size());
  auto yeni = std::make_shared<EtkinHaritasi>();
  for (const auto& [id, e] : *etkin_) {
    const std::string& kaynak = e.kaynakYol();
    // An entry stays while its id holds a live face of its file. A tombstone
    // keeps its path, but its file is gone, so it holds no entry.
    const Yuz* yerinde = id >= 0 && id < sayi ? &(*yuzler_)[static_cast<std::size_t>(id)] : nullptr;
    if (yerinde && (!e.kaynak || (!yerinde->olu() && yerinde->yol == kaynak))) {
      yeni->insert_or_assign(id, e);
      continue;
    }
    // The entry follows its file to the live faces that hold it now.
    auto it = yoldakiler.find(kaynak);
    if (it == yoldakiler.end()) continue;
    for (std::int64_t yeniId : it->second) yeni->insert_or_assign(yeniId, e);
  }
  etkin_ = std::move(yeni);
}

std::optional<std::string> Kutuphane::icIceMi(const std::string& klasor) const {
  // The added "/" keeps /FontsExtra from matching /Fonts.
  auto bolumlu = [](std::string yol) { return yol.ends_with('/') ? yol : yol + "/"; };
  const std::string yeni = bolumlu(gercekYol(klasor));
  std::vector<std::string> klasorler;
  {
    std::lock_guard kilit(kilit_);
    klasorler = ayar_.klasorler;
  }
  for (const std::string& k : klasorler) {
    const std::string eski = bolumlu(gercekYol(k));
    if (yeni.starts_with(eski) || eski.starts_with(yeni)) return k;
  }
  return std::nullopt;
}

}  // namespace glifora
