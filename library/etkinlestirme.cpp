// Activating and deactivating faces for the login session, and bringing the
// active set back at start-up.
//
// "kayit" registers the library file for the session (it stays where it is);
// "kopya" copies it into the user font folder. Registering or copying a file
// makes all of its faces available, so the other faces of an active file are
// activated by sharing its entry, and the file is released only when its last
// entry goes.
#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_map>

#include "library/adobe_fonts.hpp"
#include "library/kutuphane.hpp"
#include "platform/regular_file.hpp"
#include "platform/session_fonts.hpp"

namespace glifora {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t SON_EN_COK = 30;
const char* const KAYIT = "kayit";
const char* const ADOBE_EKI = " (Adobe Fonts)";

bool var(const std::string& yol) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(yol, ec)) && fs::exists(yol, ec);
}

const std::string& gorunenAd(const Yuz& y) { return y.tamAd.empty() ? y.ps : y.tamAd; }

}  // namespace

bool Kutuphane::sistemdeBaskaDosya(const std::string& ps, const std::string& yol,
                                   const std::set<std::string>& yoksay) {
  if (yoksay.count(ps)) return false;
  auto yuz = platform::faceForPostScriptName(ps);
  // Another face stands in for an unknown name: that is no clash.
  if (!yuz || yuz->postScriptName != ps || !yuz->file) return false;
  return gercekYol(*yuz->file) != gercekYol(yol);
}

bool Kutuphane::aileStilSistemde(const std::string& aile, const std::string& stil,
                                 const std::string& yol, const std::set<std::string>& yoksay) {
  if (aile.empty() || stil.empty()) return false;
  const std::string gercek = gercekYol(yol);
  for (const platform::SystemFace& y : platform::facesOfFamilyAndStyle(aile, stil)) {
    if (y.family != aile || y.style != stil) continue;
    if (y.postScriptName && yoksay.count(*y.postScriptName)) continue;
    if (!y.file || gercekYol(*y.file) != gercek) return true;
  }
  return false;
}

void Kutuphane::oturumuEsle() {
  // Real path of each registered entry's file → the path the entry holds.
  std::map<std::string, std::string> tutulan;
  for (const auto& [id, e] : *etkin_) {
    if (e.yontem == KAYIT) tutulan.emplace(gercekYol(e.yol), e.yol);
  }
  bool degisti = false;
  std::set<std::string> bagli;
  for (const std::string& dosya : platform::registeredSessionFonts()) {
    if (tutulan.count(dosya)) {
      bagli.insert(dosya);
    } else {
      degisti |= platform::unregisterSessionFont(dosya, /*reload=*/false);
    }
  }
  // An entry whose file cannot be linked now (its disk is away) keeps its
  // place: only start-up reconciliation drops entries.
  bool yapilandirildi = false;
  for (const auto& [gercek, yol] : tutulan) {
    // Registering a linked file again only writes fontconfig's file naming
    // the session folder when that is missing; once is enough.
    if (bagli.count(gercek) && yapilandirildi) continue;
    yapilandirildi = true;
    degisti |= platform::registerSessionFont(yol, /*reload=*/false) ==
               platform::RegisterResult::registered;
  }
  // Another process's links are news to this process's fontconfig too.
  if (degisti || (disaridan_ & ETKIN)) platform::reloadFontConfiguration();
}

Kutuphane::Sonuc Kutuphane::ac(const std::vector<std::int64_t>& idler,
                               const std::optional<std::string>& zorla) {
  Islem islem(*this);
  oturumuEsle();
  const std::string yontem = zorla.value_or(ayar_.yontem);
  const std::vector<Yuz>& yuzler = *yuzler_;
  auto gecerli = [&](std::int64_t id) {
    return id >= 0 && id < static_cast<std::int64_t>(yuzler.size());
  };
  EtkinHaritasi etkin = *etkin_;

  // Faces registered now and asked for as copies leave the registration first.
  if (yontem != KAYIT) {
    std::set<std::string> kayitlilar;
    for (std::int64_t id : idler) {
      auto e = etkin.find(id);
      if (e != etkin.end() && e->second.yontem == KAYIT) kayitlilar.insert(e->second.yol);
    }
    for (const std::string& yol : kayitlilar) {
      platform::unregisterSessionFont(yol, /*reload=*/false);  // reloaded once below
      std::erase_if(etkin, [&](const auto& g) {
        return g.second.yontem == KAYIT && g.second.yol == yol;
      });
    }
    // The system's names are listed next; they must not hold these files.
    if (!kayitlilar.empty()) platform::reloadFontConfiguration();
  }

  bool degisti = false;  // this process's fontconfig must be reloaded at the end
  std::set<std::string> etkinAdlar;
  std::unordered_map<std::string, std::string> etkinKaynak;
  for (const auto& [id, e] : etkin) {
    if (!gecerli(id)) continue;
    const Yuz& y = yuzler[static_cast<std::size_t>(id)];
    etkinAdlar.insert(y.ps);
    etkinKaynak[y.ps] = e.kaynakYol();
  }
  std::set<std::string> baskaAdlar;
  {
    std::set<std::string> sistem = platform::availablePostScriptNames();
    std::set_difference(sistem.begin(), sistem.end(), etkinAdlar.begin(), etkinAdlar.end(),
                        std::inserter(baskaAdlar, baskaAdlar.end()));
  }
  const std::set<std::string> adobe = AdobeFonts::etkinler();

  Sonuc sonuc;
  std::vector<std::string> aileler;
  auto basarili = [&](std::int64_t id, const Yuz& y) {
    sonuc.acilan.push_back(id);
    if (std::find(aileler.begin(), aileler.end(), y.aile) == aileler.end()) {
      aileler.push_back(y.aile);
    }
  };
  // Files registered or copied in this call: fontconfig is reloaded once at
  // the end, so later faces of the call are checked against these here.
  std::unordered_map<std::string, std::string> buCagrida;  // PostScript name → file
  for (std::int64_t id : idler) {
    if (!gecerli(id) || etkin.count(id)) continue;
    const Yuz& y = yuzler[static_cast<std::size_t>(id)];
    if (y.olu()) continue;
    if (!var(y.yol)) {
      sonuc.hata.push_back(gorunenAd(y));
      continue;
    }
    auto ayniDosya = std::find_if(etkin.begin(), etkin.end(),
                                  [&](const auto& g) { return g.second.kaynakYol() == y.yol; });
    if (ayniDosya != etkin.end()) {
      etkin.emplace(id, Etkin(ayniDosya->second));
      basarili(id, y);
      continue;
    }
    if (auto k = etkinKaynak.find(y.ps); k != etkinKaynak.end() && k->second != y.yol) {
      sonuc.cakisan.push_back(y.ps);
      continue;
    }
    if (auto k = buCagrida.find(y.ps); k != buCagrida.end() && k->second != y.yol) {
      sonuc.cakisan.push_back(y.ps);
      continue;
    }
    if (baskaAdlar.count(y.ps) || sistemdeBaskaDosya(y.ps, y.yol, etkinAdlar) ||
        aileStilSistemde(y.aile, y.stil, y.yol, etkinAdlar)) {
      sonuc.cakisan.push_back(y.ps);
      continue;
    }
    if (adobe.count(gevsekAnahtar(y.tamAd)) || adobe.count(gevsekAnahtar(y.ps))) {
      sonuc.cakisan.push_back(y.ps + ADOBE_EKI);
      continue;
    }
    if (yontem == KAYIT) {
      switch (platform::registerSessionFont(y.yol, /*reload=*/false)) {
        case platform::RegisterResult::registered:
          etkin.emplace(id, Etkin{KAYIT, y.yol, y.yol});
          basarili(id, y);
          buCagrida.emplace(y.ps, y.yol);
          degisti = true;
          break;
        case platform::RegisterResult::alreadyRegistered:
          sonuc.cakisan.push_back(y.ps);
          break;
        case platform::RegisterResult::failed:
          sonuc.hata.push_back(y.ps);
          break;
      }
      continue;
    }
    const fs::path ad = fs::path(y.yol).filename();
    fs::path hedef = hedef_ / ad;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(hedef, ec))) {
      hedef = hedef_ / (ad.stem().string() + " (Glifora " + std::to_string(id) + ")" +
                        ad.extension().string());
    }
    fs::create_directories(hedef_, ec);
    if (platform::copyToNewFile(y.yol, hedef.string())) {
      etkin.emplace(id, Etkin{"kopya", hedef.string(), y.yol});
      basarili(id, y);
      buCagrida.emplace(y.ps, y.yol);
      degisti = true;
    } else {
      sonuc.hata.push_back(y.ps);
    }
  }
  if (degisti) platform::reloadFontConfiguration();

  etkin_ = std::make_shared<const EtkinHaritasi>(std::move(etkin));
  if (!aileler.empty()) {
    std::vector<std::string> son = aileler;
    for (const std::string& a : ayar_.son) {
      if (son.size() >= SON_EN_COK) break;
      if (std::find(aileler.begin(), aileler.end(), a) == aileler.end()) son.push_back(a);
    }
    if (son.size() > SON_EN_COK) son.resize(SON_EN_COK);
    ayar_.son = std::move(son);
    ayarKaydet();
  }
  etkinKaydet();
  return sonuc;
}

std::vector<std::int64_t> Kutuphane::kapat(const std::optional<std::vector<std::int64_t>>& idler) {
  Islem islem(*this);
  oturumuEsle();
  EtkinHaritasi etkin = *etkin_;
  std::vector<std::int64_t> hepsi;
  if (!idler) {
    for (const auto& [id, e] : etkin) hepsi.push_back(id);
  }
  std::vector<std::int64_t> kapanan;
  std::vector<Etkin> kaldirilanlar;
  for (std::int64_t id : idler ? *idler : hepsi) {
    auto it = etkin.find(id);
    if (it == etkin.end()) continue;
    kapanan.push_back(id);
    kaldirilanlar.push_back(std::move(it->second));
    etkin.erase(it);
  }
  etkin_ = std::make_shared<const EtkinHaritasi>(std::move(etkin));
  birak(kaldirilanlar);
  etkinKaydet();
  return kapanan;
}

void Kutuphane::birak(const std::vector<Etkin>& kaldirilanlar) {
  std::set<std::string> islenen;
  bool degisti = false;
  for (const Etkin& e : kaldirilanlar) {
    if (!islenen.insert(e.yol).second) continue;
    // Another face of the same file is still active: the file stays.
    bool kullanimda = std::any_of(etkin_->begin(), etkin_->end(),
                                  [&](const auto& g) { return g.second.yol == e.yol; });
    if (kullanimda) continue;
    if (e.yontem == KAYIT) {
      degisti |= platform::unregisterSessionFont(e.yol, /*reload=*/false);
    } else {
      std::error_code ec;
      degisti |= fs::remove(e.yol, ec);
    }
  }
  if (degisti) platform::reloadFontConfiguration();
}

void Kutuphane::etkinleriToparla() {
  Islem islem(*this);
  etkinEsle();
  // Links to files that are gone go first: fontconfig keeps listing them
  // until their folder changes, which would pass them off as registered.
  for (const std::string& dosya : platform::registeredSessionFonts()) {
    if (!var(dosya)) platform::unregisterSessionFont(dosya, /*reload=*/false);
  }
  platform::reloadFontConfiguration();
  const std::set<std::string> sistem = platform::availablePostScriptNames();
  const std::vector<Yuz>& yuzler = *yuzler_;
  EtkinHaritasi etkin = *etkin_;
  std::set<std::string> islenen;
  std::set<std::string> dusenler;
  for (const auto& [id, e] : *etkin_) {
    if (e.yontem != KAYIT) {
      if (!var(e.yol)) etkin.erase(id);
      continue;
    }
    const bool gecerli = id >= 0 && id < static_cast<std::int64_t>(yuzler.size());
    if (!gecerli || sistem.count(yuzler[static_cast<std::size_t>(id)].ps) || islenen.count(e.yol)) {
      continue;
    }
    islenen.insert(e.yol);
    if (!var(e.yol) || platform::registerSessionFont(e.yol, /*reload=*/false) !=
                           platform::RegisterResult::registered) {
      dusenler.insert(e.yol);
    }
  }
  std::erase_if(etkin, [&](const auto& g) { return dusenler.count(g.second.yol) > 0; });

  // A registration that no entry holds ends here: the program stopped
  // between registering a file and storing the active set.
  std::set<std::string> tutulan;
  for (const auto& [id, e] : etkin) {
    if (e.yontem == KAYIT) tutulan.insert(gercekYol(e.yol));
  }
  for (const std::string& dosya : platform::registeredSessionFonts()) {
    if (!tutulan.count(gercekYol(dosya))) platform::unregisterSessionFont(dosya, /*reload=*/false);
  }
  platform::reloadFontConfiguration();

  etkin_ = std::make_shared<const EtkinHaritasi>(std::move(etkin));
  etkinKaydet();
}

}  // namespace glifora
