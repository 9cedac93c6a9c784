// How far a search can trust what it measured: the shape comparison, which
// decides how much the network's similarity counts.
#include <algorithm>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"

namespace glifora {

float BuFont::agPayi(float enIyi) {
  // Calibrated on bench_finder: by shape alone top-1 beats the blend only
  // where the best shape score passes about 0.8; below 0.75 the network's
  // share lifts top-1 from a third to a half or more.
  constexpr float kTam = 0.78f, kSifir = 0.88f;
  const float pay = FontAg::agPay();
  if (!(enIyi > kTam)) return pay;
  return pay * std::max(0.0f, (kSifir - enIyi) / (kSifir - kTam));
}

}  // namespace glifora
