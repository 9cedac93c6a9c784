// Embedding prototypes of library faces: looked up in the cache by the face's
// key, computed for the faces that lack one, and the faces most alike.
#include <algorithm>
#include <map>
#include <numeric>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "library/kutuphane.hpp"
#include "webcatalog/web_dizin.hpp"

namespace glifora {

namespace {
constexpr std::size_t HAZIRLIK_PARCASI = 300;  // faces between progress reports
}  // namespace

// Builds the cache on first use. It takes no lock itself, so callers must hold kilit, which also
// guards the cache contents.
AgOnbellek& BuFont::agOnb() {
  if (!agOnb_) {
    agOnb_ = std::make_unique<AgOnbellek>(
        AgOnbellek::varsayilanYer(Kutuphane::Yerler::kullanici().destek));
  }
  return *agOnb_;
}

std::optional<FontAg::Cizim> BuFont::agCizimi(std::optional<Cizim> cizim) {
  if (!cizim) return std::nullopt;
  // The box has to be found before the pixels are moved out of cizim->g below.
  const auto k = kutu(cizim->g);
  FontAg::Cizim c{cizim->g.w, cizim->g.h, std::move(cizim->g.p), std::nullopt, cizim->eksik};
  if (k) c.kutu = FontAg::Kutu{k->x, k->y, k->w, k->h};
  return c;
}

// Results line up with yuzler by index. An entry stays empty when the cache lacks the face and it
// has no loaded font, its computation gives nothing, or hesapla is false.
std::vector<std::optional<BuFont::Vektor>> BuFont::agPrototipler(const std::vector<Yuz>& yuzler,
                                                                  const std::vector<Font>& fontlar_,
                                                                  bool hesapla) {
  std::vector<std::string> anahtarlar(yuzler.size());
  for (std::size_t i = 0; i < yuzler.size(); ++i) anahtarlar[i] = AgOnbellek::anahtar(yuzler[i]);
  std::vector<std::optional<Vektor>> sonuc(yuzler.size());
  {
    std::lock_guard kilitli(kilit);
    for (std::size_t i = 0; i < yuzler.size(); ++i) {
      if (const Vektor* v = agOnb().bul(anahtarlar[i])) sonuc[i] = *v;
    }
  }
  std::vector<std::size_t> eksik;
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    if (!sonuc[i] && i < fontlar_.size() && fontlar_[i]) eksik.push_back(i);
  }
  if (eksik.empty() || !hesapla) return sonuc;

  // Runs without kilit, so other threads can use the cache meanwhile; two callers may therefore
  // compute the same face. The callback's j counts within eksik: with faces 2 and 5 missing, j = 1
  // draws face 5.
  const auto yeni = FontAg::shared().prototipler(
      eksik.size(), [&](std::size_t j, const std::string& metin) {
        return agCizimi(adayCiz(*fontlar_[eksik[j]], metin));
      });
  std::lock_guard kilitli(kilit);
  bool degisti = false;
  for (std::size_t j = 0; j < eksik.size(); ++j) {
    if (!yeni[j]) continue;
    sonuc[eksik[j]] = yeni[j];
    agOnb().koy(anahtarlar[eksik[j]], *yeni[j]);
    degisti = true;
  }
  if (degisti) agOnb().kaydet();
  return sonuc;
}

void BuFont::agHazirla(const std::vector<Yuz>& yuzler,
                       const std::function<void(std::int64_t, std::int64_t)>& ilerleme) {
  {
    // One preparation runs at a time; a second call returns at once without reporting progress.
    // Every later return must go through bitir, or the flag would block further runs. bitir takes
    // kilit itself, so call it with the lock released.
    std::lock_guard kilitli(kilit);
    if (hazirlaniyor) return;
    hazirlaniyor = true;
  }
  auto bitir = [this] {
    std::lock_guard kilitli(kilit);
    hazirlaniyor = false;
  };
  if (!FontAg::shared().hazir()) return bitir();

  const std::vector<Yuz> tek = tekler(yuzler);
  std::vector<Yuz> yapilacak;
  std::vector<std::pair<Dizin, std::string>> kataloglar;
  for (const auto& [kaynak, onek] : {std::pair{0, "gf"}, std::pair{1, "kt"}}) {
    if (Dizin d = dizin(kaynak)) kataloglar.emplace_back(std::move(d), onek);
  }
  std::int64_t toplam = 0;
  {
    std::lock_guard kilitli(kilit);
    for (const Yuz& y : tek) {
      if (!agOnb().bul(AgOnbellek::anahtar(y))) yapilacak.push_back(y);
    }
    toplam = std::int64_t(yapilacak.size());
    // A catalogue is dropped only when it has as many prototypes as fonts. If 1499 of 1500 are
    // present it stays, and all 1500 count towards toplam.
    std::erase_if(kataloglar, [&](const auto& k) {
      const auto p = dizinProto.find(k.second);
      return p != dizinProto.end() && p->second.size() == k.first->fontlar().size();
    });
    for (const auto& [d, onek] : kataloglar) toplam += std::int64_t(d->fontlar().size());
  }
  if (toplam < 1) {
    ilerleme(1, 1);
    return bitir();
  }
  ilerleme(0, toplam);
  std::int64_t yapilan = 0;
  for (std::size_t bas = 0; bas < yapilacak.size(); bas += HAZIRLIK_PARCASI) {
    // 700 faces give batches of 300, 300 and 100. agPrototipler saves after each batch that adds
    // something, so an interrupted run keeps the earlier batches.
    const std::vector<Yuz> parca(
        yapilacak.begin() + std::ptrdiff_t(bas),
        yapilacak.begin() + std::ptrdiff_t(std::min(yapilacak.size(), bas + HAZIRLIK_PARCASI)));
    agPrototipler(parca, fontlariYukle(parca), true);
    yapilan += std::int64_t(parca.size());
    ilerleme(yapilan, toplam);
  }
  for (const auto& [d, onek] : kataloglar) {
    webPrototipler(*d, onek, true);
    yapilan += std::int64_t(d->fontlar().size());
    ilerleme(std::min(yapilan, toplam), toplam);
  }
  bitir();
}

// Gives up to ilk faces with their scores, or nothing when id is absent or dead, or its face has
// no prototype. Missing prototypes are computed on the way, which can make the first call slow.
std::optional<std::vector<std::pair<std::int64_t, float>>> BuFont::benzerler(
    std::int64_t id, const std::vector<Yuz>& yuzler, std::int64_t ilk, std::int64_t* hesaplanan) {
  const std::vector<Yuz> tek = tekler(yuzler);
  // A live face whose PostScript name an earlier file also has (the same
  // font in two folders) stands for the face that was kept in its place.
  const auto istenen = std::find_if(yuzler.begin(), yuzler.end(), [&](const Yuz& y) { return y.id == id; });
  if (istenen == yuzler.end() || istenen->olu()) return std::nullopt;
  const auto hedef = std::find_if(tek.begin(), tek.end(), [&](const Yuz& y) { return y.ps == istenen->ps; });
  if (hedef == tek.end()) return std::nullopt;

  std::int64_t onceden = 0;
  // Must be counted before agPrototipler fills the cache. With 40 faces cached and 47 prototypes
  // afterwards, hesaplanan becomes 7.
  if (hesaplanan) {
    std::lock_guard kilitli(kilit);
    for (const Yuz& y : tek) onceden += agOnb().bul(AgOnbellek::anahtar(y)) != nullptr;
  }
  const auto prototipler = agPrototipler(tek, fontlariYukle(tek), true);
  if (hesaplanan) {
    std::int64_t simdi = 0;
    for (const auto& p : prototipler) simdi += p.has_value();
    *hesaplanan = simdi - onceden;
  }
  const auto& q = prototipler[std::size_t(hedef - tek.begin())];
  if (!q) return std::nullopt;

  struct Aday {
    std::int64_t id;
    float puan;
    bool ayniAile;
  };
  std::vector<Aday> adaylar;
  for (std::size_t i = 0; i < tek.size(); ++i) {
    // Compares with hedef->id, not id, since the kept face may be a different entry from the one
    // asked for.
    if (tek[i].id == hedef->id || !prototipler[i]) continue;
    adaylar.push_back({tek[i].id, FontAg::kos(*q, *prototipler[i]), tek[i].aile == hedef->aile});
  }
  std::stable_sort(adaylar.begin(), adaylar.end(), [](const Aday& a, const Aday& b) {
    // Other families come first whatever their score: 0.6 from another family precedes 0.95 from
    // the same one. Within each group higher scores lead, and ties keep the order of tek. The cut
    // at ilk therefore drops the face's own family first.
    return a.ayniAile != b.ayniAile ? !a.ayniAile : a.puan > b.puan;
  });
  std::vector<std::pair<std::int64_t, float>> sonuc;
  for (const Aday& a : adaylar) {
    if (std::int64_t(sonuc.size()) >= ilk) break;
    sonuc.emplace_back(a.id, a.puan);
  }
  return sonuc;
}

}  // namespace glifora
