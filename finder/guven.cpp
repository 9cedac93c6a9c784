// How far a search can trust what it measured: the shape comparison, which
// decides how much the network's similarity counts, and the text it read.
#include <algorithm>
#include <string_view>
#include <vector>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"

namespace glifora {

float BuFont::agPayi(float enIyi, float onde) {
  // A shape comparison that puts one family clearly before every other is
  // seldom wrong: on three draws of bench_finder's pictures the network's
  // share, fading out over a lead of 0.05, won two to three searches for
  // each one it lost (mostly clean and mild pictures of look-alikes, which
  // the network, trained on families and not on faces, mixes up).
  constexpr float kOnde = 0.05f;
  return agPayiSekil(enIyi) * std::max(0.0f, 1 - std::max(onde, 0.0f) / kOnde);
}

float BuFont::sekilOnu(const std::vector<float>& ince, const std::vector<std::string_view>& aileler) {
  std::size_t ilk = ince.size();
  for (std::size_t j = 0; j < ince.size(); ++j) {
    if (ince[j] > YOK && (ilk == ince.size() || ince[j] > ince[ilk])) ilk = j;
  }
  if (ilk == ince.size()) return 0;
  float ikinci = YOK;
  for (std::size_t j = 0; j < ince.size(); ++j) {
    if (j < aileler.size() && aileler[j] != aileler[ilk]) ikinci = std::max(ikinci, ince[j]);
  }
  return ikinci > YOK ? ince[ilk] - ikinci : 0;
}

float BuFont::agPayiSekil(float enIyi) {
  // Calibrated on bench_finder: by shape alone top-1 beats the blend only
  // where the best shape score passes about 0.8; below 0.75 the network's
  // share lifts top-1 from a third to a half or more.
  constexpr float kTam = 0.78f, kSifir = 0.88f;
  const float pay = FontAg::agPay();
  // Further down the network alone does better than the shapes (at a best
  // shape score of 0.4–0.6, 20–60 % top-1 against 0–27 %): up to three
  // times the weight.
  if (!(enIyi > kTam)) return pay * (1 + 2 * std::clamp((0.7f - enIyi) / 0.3f, 0.0f, 1.0f));
  return pay * std::max(0.0f, (kSifir - enIyi) / (kSifir - kTam));
}

float BuFont::metinGuveni(float enIyi, std::size_t kutular, std::size_t harfler) {
  // On bench_finder a best shape score under 0.45 comes with a wrong or
  // garbled reading nearly always (none of those searches found the face),
  // one over 0.75 with a right one.
  constexpr float kHic = 0.45f, kTam = 0.75f;
  const float sekil = std::clamp((enIyi - kHic) / (kTam - kHic), 0.0f, 1.0f);
  // The text holding far more or fewer letters than the picture shows
  // boxes, beyond what touching or broken letters explain.
  const float az = float(std::min(kutular, harfler));
  const float cok = float(std::max<std::size_t>({kutular, harfler, 1}));
  const float harf = std::clamp((az / cok - 0.4f) / 0.4f, 0.0f, 1.0f);
  return sekil * harf;
}

}  // namespace glifora
