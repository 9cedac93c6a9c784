/*
 * Names the style of a face with a small network. The letters are loaded once and shared by both
 * measurement passes, whose results are joined into one input vector. That vector is standardised,
 * passed through a tanh layer and turned into class probabilities by softmax. Inputs and model
 * tables are paired by position alone, so their order must not change.
 */
#include "features/stil.hpp"

#include <algorithm>
#include <cmath>

namespace glifora::Ozellik {

namespace {

#include "features/stil_modeli.inc"

static_assert(std::size(ORTALAMA) == GIRDI_SAYISI && std::size(OLCEK) == GIRDI_SAYISI);
static_assert(std::size(CIKIS_SAPMA) == SINIF_SAYISI);

// Standardised inputs beyond this many deviations tell the network nothing
// more and would only let a freak face saturate every unit.
constexpr double SINIR = 8;

}  // namespace

std::size_t sinifSirasi(const std::string& etiket) {
  for (std::size_t i = 0; i < SINIF_SAYISI; ++i) {
    if (etiket == SINIFLAR[i]) return i;
  }
  // One past the last class marks an unknown label; check for it before indexing.
  return SINIF_SAYISI;
}

Girdi girdi(const platform::FontFace& font) {
  const Harfler h = harfler(font);
  const Vektor temel = hesapla(font, h);
  const EkVektor ek = ekHesapla(font, h);
  Girdi g;
  std::copy(temel.begin(), temel.end(), g.begin());
  std::copy(ek.begin(), ek.end(), g.begin() + temel.size());
  return g;
}

// The same arithmetic, in the same order, as `olasiliklar` in
// tools/style/stil_agi.py.
Stil stil(const Girdi& g) {
  std::array<double, GIRDI_SAYISI> z;
  for (std::size_t i = 0; i < GIRDI_SAYISI; ++i) {
    // std::clamp would let NaN through, so non-finite inputs become -1, the value for unmeasurable
    // entries.
    const double x = std::isfinite(g[i]) ? g[i] : -1;
    z[i] = std::clamp((x - ORTALAMA[i]) / OLCEK[i], -SINIR, SINIR);
  }
  std::array<double, GIZLI> gizli;
  for (std::size_t j = 0; j < GIZLI; ++j) {
    double t = GIZLI_SAPMA[j];
    for (std::size_t i = 0; i < GIRDI_SAYISI; ++i) t += GIZLI_AGIRLIK[j][i] * z[i];
    gizli[j] = std::tanh(t);
  }
  Olasilik cikis;
  for (std::size_t k = 0; k < SINIF_SAYISI; ++k) {
    double t = CIKIS_SAPMA[k];
    for (std::size_t j = 0; j < GIZLI; ++j) t += CIKIS_AGIRLIK[k][j] * gizli[j];
    cikis[k] = t;
  }
  // Subtracting the largest score keeps exp from overflowing: scores 1000 and 998 become 1 and
  // 0.135, then 0.881 and 0.119.
  const double enBuyuk = *std::max_element(cikis.begin(), cikis.end());
  double toplam = 0;
  for (double& c : cikis) toplam += (c = std::exp(c - enBuyuk));
  for (double& c : cikis) c /= toplam;

  const std::size_t en =
      static_cast<std::size_t>(std::max_element(cikis.begin(), cikis.end()) - cikis.begin());
  return {SINIFLAR[en], cikis};
}

Stil stil(const platform::FontFace& font) { return stil(girdi(font)); }

}  // namespace glifora::Ozellik
