// The search: a coarse pass over every library face on small grids, a fine
// pass over the best of them and those the embedding likes, with word
// signatures, letters and several spellings (ince_gecis.cpp), and the
// results in the form the page shows them.
//
// The embedding pre-selection, the web catalogs (web_arama.cpp) and the
// DaFont index take part only where their data exists; without them the
// search is complete on the library's shapes alone.
#include <algorithm>
#include <chrono>
#include <map>
#include <numeric>
#include <set>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "finder/font_onbellegi.hpp"
#include "finder/olcum.hpp"
#include "finder/sirala.hpp"
#include "finder/yazi.hpp"
#include "platform/parallel.hpp"

namespace glifora {

namespace {

// Faces that reach the fine pass, and faces the embedding may add to them.
// On bench_finder's fixed pictures (430 searches, 1000 faces) every search
// ranked its first five faces' families as with 150 + 75; fewer cost top-1
// searches (50 + 40: two, 30 + 20: two and six at top-5), and the fine
// pass's time is in proportion to their number.
constexpr std::size_t kInceAday = 75;
constexpr std::size_t kAgAday = 50;
// Finalists, best by shape first, whose missing prototypes a search makes.
constexpr std::size_t kAgHesap = 24;
constexpr double kFontBoyu = 64;
constexpr std::int64_t kEnAzHarf = 2;
constexpr std::int64_t kEnCokHarf = 24;

double saniye(std::chrono::steady_clock::time_point bas) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
}

}  // namespace

void BuFont::agBirlestir(const Vektor& e, const std::vector<Yuz>& yuzler,
                         const std::vector<Font>& fontlar_, const std::vector<std::size_t>& adaylar,
                         bool hesapla, bool yalnizAg, std::vector<float>& agPuan,
                         std::vector<float>& ince) {
  // The best finalists by shape that have no prototype yet get one now.
  if (hesapla) {
    std::vector<Yuz> eksikYuz;
    std::vector<Font> eksikFont;
    std::vector<std::size_t> eksik;
    const std::vector<std::size_t> sira = sirala(ince);
    for (std::size_t r = 0; r < std::min(sira.size(), kAgHesap); ++r) {
      const std::size_t j = sira[r];
      if (ince[j] > YOK && agPuan[adaylar[j]] <= YOK && fontlar_[adaylar[j]]) {
        eksik.push_back(adaylar[j]);
        eksikYuz.push_back(yuzler[adaylar[j]]);
        eksikFont.push_back(fontlar_[adaylar[j]]);
      }
    }
    const auto yeni = agPrototipler(eksikYuz, eksikFont, true);
    for (std::size_t k = 0; k < eksik.size(); ++k) {
      if (yeni[k]) agPuan[eksik[k]] = FontAg::kos(e, *yeni[k]);
    }
  }
  // A finalist still without a prototype is blended with the finalists'
  // median similarity, so that it ranks among the others by its shape.
  std::vector<float> bilinen;
  for (std::size_t i : adaylar) {
    if (agPuan[i] > YOK) bilinen.push_back(agPuan[i]);
  }
  if (bilinen.empty()) return;
  std::nth_element(bilinen.begin(), bilinen.begin() + std::ptrdiff_t(bilinen.size() / 2),
                   bilinen.end());
  const float orta = bilinen[bilinen.size() / 2];
  std::vector<std::string_view> aileler;
  for (std::size_t i : adaylar) aileler.push_back(yuzler[i].aile);
  const float pay = agPayi(*std::max_element(ince.begin(), ince.end()), sekilOnu(ince, aileler));
  for (std::size_t j = 0; j < adaylar.size(); ++j) {
    const float s = agPuan[adaylar[j]] > YOK ? agPuan[adaylar[j]] : ince[j] > YOK ? orta : YOK;
    ince[j] = birlestir(yalnizAg ? YOK : ince[j], s, pay);
  }
}

BuFont& BuFont::shared() {
  static BuFont bufont;
  return bufont;
}

std::vector<Yuz> BuFont::tekler(const std::vector<Yuz>& yuzler) {
  std::vector<Yuz> sonuc;
  std::set<std::string> gorulen;
  for (const Yuz& yuz : yuzler) {
    if (yuz.olu()) continue;
    if (!gorulen.insert(yuz.ps).second) continue;
    sonuc.push_back(yuz);
  }
  return sonuc;
}

std::vector<BuFont::Font> BuFont::fontlariYukle(const std::vector<Yuz>& yuzler) {
  // The files are looked at before the lock is taken.
  std::vector<std::optional<std::string>> anahtarlar(yuzler.size());
  for (std::size_t i = 0; i < yuzler.size(); ++i) anahtarlar[i] = fontAnahtari(yuzler[i]);

  std::lock_guard<std::mutex> kilitli(kilit);
  std::vector<Font> sonuc(yuzler.size());
  std::vector<std::size_t> eksik;
  for (std::size_t i = 0; i < yuzler.size(); ++i) {
    if (anahtarlar[i]) sonuc[i] = fontlar.bul(*anahtarlar[i]);
    if (!sonuc[i]) eksik.push_back(i);
  }
  // Files not seen before are opened side by side, still under the lock.
  platform::parallelFor(eksik.size(), [&](std::size_t j) {
    const Yuz& yuz = yuzler[eksik[j]];
    sonuc[eksik[j]] = platform::DrawingFont::open(yuz.yol, yuz.ps, kFontBoyu);
  });
  for (std::size_t i : eksik) {
    if (sonuc[i] && anahtarlar[i]) fontlar.koy(*anahtarlar[i], sonuc[i]);
  }
  return sonuc;
}

std::optional<BuFont::Sonuc> BuFont::ara(const Gorsel& gorsel,
                                         const std::optional<std::string>& metin,
                                         const std::vector<Yuz>& yuzler, std::int64_t ilk,
                                         std::int64_t webIlk, Iz* iz) {
  const auto bas = std::chrono::steady_clock::now();
  std::optional<Sorgu> s = sorgu(gorsel);
  const double okuma = saniye(bas);
  if (iz) *iz = Iz{.okuma = okuma};
  if (!s) return std::nullopt;
  std::optional<Sonuc> sonuc = ara(std::move(*s), metin, yuzler, ilk, webIlk, iz);
  if (iz) iz->okuma = okuma;
  return sonuc;
}

std::optional<BuFont::Sonuc> BuFont::ara(Sorgu s, const std::optional<std::string>& metin,
                                         const std::vector<Yuz>& yuzler, std::int64_t ilk,
                                         std::int64_t webIlk, Iz* iz) {
  Iz yerelIz;
  Iz& olcu = iz ? *iz : yerelIz;
  olcu = Iz{};
  if (s.k.w <= 0 || s.k.h <= 0) return std::nullopt;
  if (metin) {
    std::string kullanici = yazi::kirp(*metin);
    if (!kullanici.empty()) {
      s.metin = std::move(kullanici);
      s.adaylar.clear();
    }
  }
  auto bas = std::chrono::steady_clock::now();
  const double oran = double(s.k.w) / double(s.k.h);
  const std::vector<Yuz> yuzlerTek = tekler(yuzler);
  const std::vector<Font> fontlar_ = fontlariYukle(yuzlerTek);
  const std::size_t n = yuzlerTek.size();

  // Coarse pass: every face once, 32 grid rows.
  const std::int64_t gw = izgaraSutunlari(oran, KABA_SATIR);
  const std::vector<float> q = ozellik(s.g, s.k, gw, KABA_SATIR, true);
  std::vector<float> kaba(n, YOK);
  platform::parallelFor(n, [&](std::size_t i) {
    if (!fontlar_[i]) return;
    if (const auto p = puanla(adayCiz(*fontlar_[i], s.metin), q, gw, KABA_SATIR, oran)) {
      kaba[i] = *p;
    }
  });
  std::vector<std::size_t> adaylar = sirala(kaba);
  adaylar.resize(std::min(adaylar.size(), kInceAday));
  olcu.kaba = saniye(bas);
  bas = std::chrono::steady_clock::now();

  // Embedding pre-selection: the faces the network likes best join the
  // candidates. Without a network every embedding score stays YOK.
  const std::optional<Vektor> e = FontAg::shared().sorguGom(
      {s.g.w, s.g.h, s.g.p.data()}, {s.k.x, s.k.y, s.k.w, s.k.h});
  std::vector<float> agPuan(n, YOK);
  bool hazirlik = false;
  if (e) {
    {
      std::lock_guard<std::mutex> kilitli(kilit);
      hazirlik = hazirlaniyor;
    }
    // Only the prototypes already made take part here; the finalists' are
    // made after the fine pass, and the background preparation makes the rest.
    const auto prototipler = agPrototipler(yuzlerTek, fontlar_, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (prototipler[i]) agPuan[i] = FontAg::kos(*e, *prototipler[i]);
    }
    benzerleriEkle(adaylar, agPuan, kAgAday, YOK);
  }
  olcu.ag = saniye(bas);
  bas = std::chrono::steady_clock::now();

  // Fine query.
  const std::vector<std::string> yazimlar = varyantlar(s);
  const std::int64_t c = std::int64_t(yazi::harfler(s.metin).size());
  const std::int64_t harf = std::max<std::int64_t>(c, 1);
  std::optional<HarfSorgu> harfImzalari;
  if (s.k.h >= IMZA_EN_AZ_BOY) {
    const std::vector<Kutu> kutular = harfKutulari(s.g, s.k);
    if (std::int64_t(kutular.size()) == harf && c >= kEnAzHarf && c <= kEnCokHarf) {
      harfImzalari = harfBilgi(s.g, kutular, s.k.y, s.k.h);
    }
  }
  const InceSorgu Q = inceSorgu(s, oran, yazimlar, harf, harfImzalari, s.k.h >= IMZA_EN_AZ_BOY);
  std::u16string tumBirimler;
  for (const std::string& yazim : yazimlar) tumBirimler += yazi::utf16(yazim);

  // Fine pass, every glyph of every spelling loaded first in one visit to each file.
  platform::parallelFor(adaylar.size(), [&](std::size_t j) {
    if (const Font& font = fontlar_[adaylar[j]]) font->glyphs(tumBirimler);
  });
  // The web step draws its families in the spellings that came close on the
  // library's faces (on bench_finder's web pictures, no result changed).
  std::vector<std::string> webYazimlari = yazimlar;
  std::vector<float> ince = inceGecis(
      Q, adaylar.size(),
      [&](std::size_t j, const std::string& yazim) -> std::optional<Cizim> {
        const Font& font = fontlar_[adaylar[j]];
        if (!font) return std::nullopt;
        return adayCiz(*font, yazim);
      },
      &webYazimlari);
  olcu.ince = saniye(bas);
  if (const std::vector<std::size_t> sekil = sirala(ince); !sekil.empty()) {
    olcu.sekilIlk = yuzlerTek[adaylar[sekil.front()]].id;
    olcu.sekilPuani = ince[sekil.front()];
  }
  const bool kullanicinin = metin && !yazi::kirp(*metin).empty();
  const float guven =
      kullanicinin ? 1.0f
                   : metinGuveni(olcu.sekilPuani, Q.hizali.harfler.size(), std::size_t(c)) *
                         float(s.okumaGuveni);
  // No face drawing the text matches the picture at all: the reading is
  // junk, and the picture alone ranks the faces. (Fewer letter boxes than
  // letters alone is no sign of junk: connected script shows so too.)
  const bool yalnizAg = !kullanicinin && metinGuveni(olcu.sekilPuani, 1, 1) <= 0;
  bas = std::chrono::steady_clock::now();
  if (e) agBirlestir(*e, yuzlerTek, fontlar_, adaylar, !hazirlik, yalnizAg, agPuan, ince);
  float enBenzer = YOK;
  for (std::size_t i : adaylar) {
    if (agPuan[i] > enBenzer) {
      enBenzer = agPuan[i];
      olcu.agIlk = yuzlerTek[i].id;
    }
  }
  olcu.ag += saniye(bas);
  for (std::size_t i : adaylar) olcu.inceAdaylar.push_back(yuzlerTek[i].id);

  Sonuc sonuc;
  sonuc.metin = s.metin;
  sonuc.metinGuveni = guven;
  const std::vector<std::size_t> sira = sirala(ince);
  const std::size_t kac = std::min<std::size_t>(std::size_t(std::max<std::int64_t>(ilk, 0)),
                                                sira.size());
  for (std::size_t j = 0; j < kac; ++j) {
    sonuc.adaylar.emplace_back(yuzlerTek[adaylar[sira[j]]].id, ince[sira[j]]);
  }
  bas = std::chrono::steady_clock::now();
  if (webIlk >= 1) sonuc.web = webAdimi(s, e, oran, webYazimlari, harf, harfImzalari, webIlk);
  olcu.web = saniye(bas);
  bas = std::chrono::steady_clock::now();
  sonuc.kirpik = png(s.g);
  sonuc.siki = sikiPng(s);
  olcu.png = saniye(bas);
  return sonuc;
}

}  // namespace glifora
