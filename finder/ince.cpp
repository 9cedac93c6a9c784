// The fine pass of a search, the same for library faces and catalog
// families: each candidate draws every spelling of the text, and its score
// is the best over the spellings of the mean of the grid and signature
// score and the aligned comparison (hizali.cpp). The mean did better on
// bench_finder than either alone, than twice the aligned one's share, and
// than the aligned one's share following the letter boxes' agreement with
// the text (a reading's confidence known before the pass): over three draws
// of the benchmark's pictures, shares of 0.35–0.5 did alike.
#include "finder/bufont.hpp"
#include "finder/olcum.hpp"
#include "finder/yazi.hpp"

namespace glifora {

BuFont::InceSorgu BuFont::inceSorgu(const Sorgu& s, double oran, std::vector<std::string> yazimlar,
                                    std::int64_t harfSayisi, std::optional<HarfSorgu> harfImzalari,
                                    bool imzaOlur) {
  InceSorgu Q;
  Q.yazimlar = std::move(yazimlar);
  Q.oran = oran;
  Q.gw = izgaraSutunlari(oran, INCE_SATIR);
  Q.q = ozellik(s.g, s.k, Q.gw, INCE_SATIR, true);
  Q.harfSayisi = harfSayisi;
  if (imzaOlur) Q.kelimeImzasi = imza(s.g, s.k, harfSayisi, Q.gw, INCE_SATIR);
  Q.harfImzalari = std::move(harfImzalari);
  Q.hizali = hizaliSorgu(s.g, s.k);
  Q.bulanik = s.bulanik;
  return Q;
}

std::vector<std::optional<float>> BuFont::yazimPuanlari(const InceSorgu& Q, const Cizici& ciz) {
  // Letters recur across spellings: each is drawn and measured once.
  HarfOnbellegi harfler;
  std::vector<std::optional<float>> puanlar(Q.yazimlar.size());
  for (std::size_t i = 0; i < Q.yazimlar.size(); ++i) {
    const std::string& yazim = Q.yazimlar[i];
    std::optional<Cizim> cizim = ciz(yazim);
    if (cizim && Q.bulanik > 0) {
      if (const std::optional<Kutu> k = kutu(cizim->g)) {
        cizim->g = bulaniklastir(cizim->g, double(Q.bulanik) * double(k->h));
      }
    }
    std::optional<float> deger;
    std::optional<float> h;
    if (Q.harfImzalari) h = harfPuanla(*Q.harfImzalari, yazim, ciz, &harfler);
    if (h) {
      const std::optional<float> w = puanla(cizim, Q.q, Q.gw, INCE_SATIR, Q.oran, nullptr, 1);
      deger = HARF_PAYI * *h + KELIME_PAYI * w.value_or(*h);
    } else {
      deger = puanla(cizim, Q.q, Q.gw, INCE_SATIR, Q.oran,
                     Q.kelimeImzasi ? &*Q.kelimeImzasi : nullptr, Q.harfSayisi);
    }
    if (!deger) continue;
    if (const std::optional<float> a = hizaliPuanla(Q.hizali, cizim)) {
      deger = 0.5f * (*deger + *a);
    }
    puanlar[i] = deger;
  }
  return puanlar;
}

float BuFont::incePuanla(const InceSorgu& Q, const Cizici& ciz) {
  std::optional<float> enIyi;
  for (const std::optional<float>& deger : yazimPuanlari(Q, ciz)) {
    if (deger && (!enIyi || *deger > *enIyi)) enIyi = deger;
  }
  return enIyi.value_or(YOK);
}

}  // namespace glifora
