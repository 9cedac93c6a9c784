// The fine pass over a search's candidates, the same for library faces and
// catalog families. Most spellings of a text (its case forms and the
// recogniser's other readings) match no face: the first candidates of the
// pre-selection are drawn in every spelling, and the others only in those
// that scored within a margin of the best there, four at most, so that a
// degraded picture on which many spellings score alike costs little more.
// On bench_finder's fixed pictures this kept 2.2 of 8.3 spellings on
// average, and every search ranked its first five faces' families as with
// all spellings (two more first); the first 10 with a margin of 0.02, or
// three spellings at most, lost one at top-5.
#include <algorithm>

#include "finder/bufont.hpp"
#include "platform/parallel.hpp"

namespace glifora {

namespace {

constexpr std::size_t kOncu = 20;    // candidates drawn in every spelling
constexpr float kYazimPayi = 0.05f;  // below the best spelling's score
constexpr std::size_t kEnCokYazim = 4;  // spellings kept at most, the best first

}  // namespace

std::vector<float> BuFont::inceGecis(const InceSorgu& Q, std::size_t adaySayisi,
                                     const AdayCizici& ciz,
                                     std::vector<std::string>* kalanYazimlar) {
  std::vector<float> ince(adaySayisi, YOK);
  const std::size_t oncu = std::min(adaySayisi, kOncu);
  std::vector<std::vector<std::optional<float>>> puanlar(oncu);
  platform::parallelFor(oncu, [&](std::size_t j) {
    puanlar[j] = yazimPuanlari(Q, [&](const std::string& metin) { return ciz(j, metin); });
  });

  // Each spelling's best score over the first candidates; those within the
  // margin of the best of all stay (all of them when none could be scored).
  std::vector<std::optional<float>> enIyi(Q.yazimlar.size());
  for (const auto& aday : puanlar) {
    for (std::size_t i = 0; i < aday.size(); ++i) {
      if (aday[i] && (!enIyi[i] || *aday[i] > *enIyi[i])) enIyi[i] = aday[i];
    }
  }
  std::optional<float> tepe;
  for (const auto& p : enIyi) {
    if (p && (!tepe || *p > *tepe)) tepe = p;
  }
  std::vector<char> kalan(Q.yazimlar.size(), 1);
  if (tepe) {
    std::vector<std::size_t> yakin;
    for (std::size_t i = 0; i < enIyi.size(); ++i) {
      if (enIyi[i] && *enIyi[i] >= *tepe - kYazimPayi) yakin.push_back(i);
    }
    std::stable_sort(yakin.begin(), yakin.end(),
                     [&](std::size_t a, std::size_t b) { return *enIyi[a] > *enIyi[b]; });
    yakin.resize(std::min(yakin.size(), kEnCokYazim));
    std::fill(kalan.begin(), kalan.end(), 0);
    for (std::size_t i : yakin) kalan[i] = 1;
  }

  // The first candidates keep their best among the spellings that stay, so
  // that every candidate is scored over the same spellings.
  for (std::size_t j = 0; j < oncu; ++j) {
    std::optional<float> deger;
    for (std::size_t i = 0; i < puanlar[j].size(); ++i) {
      if (kalan[i] && puanlar[j][i] && (!deger || *puanlar[j][i] > *deger)) deger = puanlar[j][i];
    }
    ince[j] = deger.value_or(YOK);
  }
  InceSorgu secilen = Q;
  secilen.yazimlar.clear();
  for (std::size_t i = 0; i < Q.yazimlar.size(); ++i) {
    if (kalan[i]) secilen.yazimlar.push_back(Q.yazimlar[i]);
  }
  if (kalanYazimlar) *kalanYazimlar = secilen.yazimlar;
  platform::parallelFor(adaySayisi - oncu, [&](std::size_t k) {
    const std::size_t j = oncu + k;
    ince[j] = incePuanla(secilen, [&](const std::string& metin) { return ciz(j, metin); });
  });
  return ince;
}

}  // namespace glifora
