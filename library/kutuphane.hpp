// The library manager: one instance owns the settings, the face index, the
// active set and everything derived from them, loads the stored files when it
// is made and writes them back whole and atomically after every change.
//
// Every operation hands out copies. The index and the active set are held as
// shared immutable storage, so a snapshot costs a few reference counts no
// matter how many faces the library has; changes build new storage.
//
// Locks: `kilit` (recursive) guards all state; `taramaKilidi` serialises scans
// and is always taken before `kilit`.
//
// Several processes share one support folder (the window, the command line,
// the login item, document runs). Every change of the stored files is a
// short transaction (`Islem`): with `kilit` held, take the support folder's
// file lock, read again every stored file another process replaced since this
// one last read it, apply the change to that, write, let go. The file lock is
// the innermost lock: it is only ever taken with `kilit` held, and nothing
// waits for `kilit` or `taramaKilidi` while holding it. It is never held
// across slow work of a scan (reading font files), only across the
// read-modify-write of the stored files and the session links that mirror
// the active set.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "library/ad_indeksi.hpp"
#include "library/kayitlar.hpp"
#include "platform/file_lock.hpp"
#include "platform/stored_file.hpp"

namespace glifora {

namespace platform {
class FontFace;
}

// The accepted font file extensions, compared lower-cased.
extern const std::set<std::string, std::less<>> UZANTILAR;
// The twelve Turkish letters whose coverage is checked, in this order.
extern const std::u32string TR_HARFLER;

class Kutuphane {
 public:
  // 3: style classes from the learned classifier; 4: the typographic names
  // and the sample in a face's own script. Records stored by an earlier
  // version are read again so they get them.
  static constexpr int DIZIN_SURUM = 4;
  // The lock file in the support folder that every writer of it holds.
  static constexpr const char* KILIT = "kilit";

  // What another process changed (bits of `disaridanYenile`): the settings
  // beyond the recent families, the index, the active set, the recent
  // families (which every activation changes).
  enum Degisen : unsigned { AYAR = 1, DIZIN = 2, ETKIN = 4, SON = 8 };

  // How the file lock went in this process (diagnostics and benchmarks).
  struct KilitSayaci {
    std::int64_t islem = 0;       // transactions
    std::int64_t catisma = 0;     // transactions that found another process's change
    std::chrono::nanoseconds bekleme{0};  // waiting for the file lock
  };

  // Where the library keeps its files.
  struct Yerler {
    std::filesystem::path destek;  // support folder
    std::filesystem::path eski;    // older support folder taken over once
    std::filesystem::path hedef;   // user font folder for "kopya" copies
    // The places of the current user (XDG_DATA_HOME and HOME).
    static Yerler kullanici();
  };

  struct Anlik {
    std::shared_ptr<const std::vector<Yuz>> yuzler;
    std::shared_ptr<const EtkinHaritasi> etkin;
    std::int64_t okunamayan = 0;
    std::set<std::string> ulasilamayan;
    std::int64_t surum = 0;
  };

  // The result of an activation.
  struct Sonuc {
    std::vector<std::int64_t> acilan;  // active now because of this call, in request order
    std::vector<std::string> cakisan;  // refused for a clash: PostScript names
    std::vector<std::string> hata;     // failed: names of missing files, failed registrations
    bool operator==(const Sonuc&) const = default;
  };

  // The fonts of a document sorted into three groups; every name of the
  // document is in exactly one.
  struct BelgeFontlari {
    std::map<std::string, std::int64_t> bulunan;  // name → library face to activate
    std::vector<std::string> sistemde;             // on the system or from Adobe Fonts, sorted
    std::vector<std::string> eksik;                // found nowhere, sorted
    bool operator==(const BelgeFontlari&) const = default;
  };

  // (files done, files in total); called on worker threads.
  using Ilerleme = std::function<void(std::int64_t, std::int64_t)>;

  // Loads everything from `yerler.destek`; never fails (damaged files are set
  // aside and replaced by defaults).
  explicit Kutuphane(Yerler yerler);
  Kutuphane(const Kutuphane&) = delete;
  Kutuphane& operator=(const Kutuphane&) = delete;

  // The process's instance, over the current user's places; made once.
  static Kutuphane& shared();

  const std::filesystem::path& destek() const { return destek_; }
  const std::filesystem::path& hedef() const { return hedef_; }

  Anlik anlik() const;
  // The face with that id (tombstones too), or nothing when out of range.
  std::optional<Yuz> yuz(std::int64_t id) const;
  std::vector<std::int64_t> etkinIdler() const;
  // Paths of the files the last scan could not read, in scan order.
  std::vector<std::string> okunamayanlar() const;
  Ayarlar ayarAnlik() const;
  // Runs `degistir` on the settings under the lock, then stores them. The
  // function must not block or call into other subsystems.
  void ayarDegistir(const std::function<void(Ayarlar&)>& degistir);
  void ayarKaydet();
  void ulasilamayanlariBul();
  // Reads again what another process changed since this one last read or
  // wrote: the stored files are compared by identity (one stat each), so an
  // unchanged folder costs next to nothing and this process's own writes
  // never count. Returns the `Degisen` bits of what changed since the last
  // call, including what this process's own changes read in first.
  unsigned disaridanYenile();
  KilitSayaci kilitSayaci() const;

  // Ids under a lower-cased PostScript or full name, and under a loose key;
  // empty when none.
  std::vector<std::int64_t> adIle(const std::string& kucukAd) const;
  std::vector<std::int64_t> gevsekIle(const std::string& anahtar) const;

  // The fonts that the document at `yol` uses, matched against the library,
  // the system and Adobe Fonts; nothing when the document cannot be read.
  std::optional<BelgeFontlari> dosyadakiFontlar(const std::string& yol) const;

  // Scans every reachable library folder and replaces the index, keeping ids.
  void tara(const Ilerleme& ilerleme = {});
  // The first library folder (as spelled in the settings) that contains, is
  // contained in or is the given folder; nothing when none.
  std::optional<std::string> icIceMi(const std::string& klasor) const;

  // Activates the faces by `zorla` ("kayit" or "kopya") or else the method of
  // the settings, refusing clashes with the system, other active faces and
  // Adobe Fonts; writes the active set (and the recent families).
  Sonuc ac(const std::vector<std::int64_t>& idler,
           const std::optional<std::string>& zorla = std::nullopt);
  // Deactivates the faces, or every active face when given nothing; returns
  // the ids that were active and are not now (with "all", also those another
  // process had activated since this one last looked).
  std::vector<std::int64_t> kapat(
      const std::optional<std::vector<std::int64_t>>& idler = std::nullopt);
  // At start-up: re-aligns the active set, drops vanished copies and registers
  // the files whose registration ended with the last login session again.
  void etkinleriToparla();

  // True when the system resolves the PostScript name to a font of another file.
  static bool sistemdeBaskaDosya(const std::string& ps, const std::string& yol,
                                 const std::set<std::string>& yoksay);
  // True when the system has a face of that family and style from another
  // file, or one whose file it cannot tell.
  static bool aileStilSistemde(const std::string& aile, const std::string& stil,
                               const std::string& yol, const std::set<std::string>& yoksay);

  // Faces of one font file as index records (id 0); empty when the file
  // cannot be read as a font.
  static std::vector<Yuz> oku(const std::string& yol, const std::string& kok,
                              const std::optional<std::string>& gercekKok, std::int64_t boyut,
                              double zaman);
  // Style class of a face made at size 1000: "mono", "simge", "sans",
  // "serif", "yazi" or the provisional "yazi?".
  static std::string tur(const platform::FontFace& font, const std::string& aile);

  // Canonical path with links resolved when it exists, else the lexically
  // normalised absolute form; never a trailing "/" except for the root.
  static std::string gercekYol(const std::string& yol);
  // Lower-cased, only ASCII letters and digits kept.
  static std::string gevsekAnahtar(std::string_view ad);
  // Unicode default lower-case mapping of the whole string, locale-free.
  static std::string kucukHarf(std::string_view metin);

 private:
  // A change of the stored files: `kilit`, the support folder's file lock and
  // the newest stored state, for as long as the object lives. Nested
  // transactions of one thread share the outermost one's file lock (a second
  // flock of the same file from this process would wait for itself).
  class Islem {
   public:
    explicit Islem(Kutuphane& k);
    ~Islem();
    Islem(const Islem&) = delete;
    Islem& operator=(const Islem&) = delete;

   private:
    Kutuphane& k_;
    std::lock_guard<std::recursive_mutex> kilit_;
  };
  enum class Dosya { ayarlar, dizin, etkin, baglama };
  static constexpr std::size_t DOSYA_SAYISI = 4;

  // Under `kilit`: reads every stored file whose identity differs from the
  // one last read or written; returns the `Degisen` bits.
  unsigned tazele();
  // Reads one stored file into the state; false when it is missing (the
  // state is kept). A damaged file is set aside; at construction the
  // defaults stand, later the state held so far does.
  bool dosyaYukle(Dosya dosya, bool kurulus);
  // Under an `Islem`: makes the session links match the "kayit" entries of
  // the active set (a process may have died between the two) and brings
  // this process's fontconfig up to date when anything changed or another
  // process changed the active set.
  void oturumuEsle();
  // Under `kilit`, after the face list was replaced: counts a new version and
  // lets the name indices go; they are built again when a lookup needs them.
  void dizinDegisti();
  // Under `kilit`: the name indices of the current face list, built on the
  // first lookup after a change. Most processes (a command that lists or
  // activates by id) never look a name up and never pay for them.
  void indeksleGerekirse() const;
  // Under `kilit`: unregisters or deletes the file of each removed entry that
  // no remaining entry still holds.
  void birak(const std::vector<Etkin>& kaldirilanlar);
  void etkinEsle();
  void etkinKaydet();
  void dizinKaydet();
  void baglamaKaydet();
  void yedekle(const std::string& dosyaAdi);
  bool yaz(const std::string& dosyaAdi, std::string_view icerik);

  std::filesystem::path destek_;
  std::filesystem::path hedef_;

  mutable std::recursive_mutex kilit_;
  std::mutex taramaKilidi_;
  // The file lock while an `Islem` runs; nested transactions share it.
  std::optional<platform::FileLock> dosyaKilidi_;
  int islemDerinligi_ = 0;
  unsigned disaridan_ = 0;  // what the current transaction found changed
  unsigned bildirilmemis_ = 0;  // found by transactions, not yet told by `disaridanYenile`
  KilitSayaci sayac_;
  // Identity of each stored file as last read or written by this process;
  // nothing when it was missing.
  std::array<std::optional<platform::FileIdentity>, DOSYA_SAYISI> kimlik_;

  Ayarlar ayar_;
  std::shared_ptr<const std::vector<Yuz>> yuzler_;
  std::shared_ptr<const EtkinHaritasi> etkin_;
  std::vector<std::string> okunamayan_;
  std::set<std::string> ulasilamayan_;
  // Where each folder's file system was mounted when it was last scanned: a
  // folder whose file system has been unmounted since still exists (as the
  // empty folder beneath the mount point) but is as unreachable as a folder
  // on an ejected disk. Stored in "baglama.json".
  BaglamaHaritasi baglamalar_;
  std::int64_t surum_ = 0;
  // Lower-cased PostScript and full names, and their loose keys, of the face
  // list `indeksKaynagi_`; stale when that is not `yuzler_`.
  mutable std::shared_ptr<const std::vector<Yuz>> indeksKaynagi_;
  mutable AdIndeksi ps_;
  mutable AdIndeksi gevsek_;
};

}  // namespace glifora
