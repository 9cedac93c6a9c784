// How soft a picture's lettering is, and a candidate's drawing made as soft:
// a blurred photo, once binarised, shows a thin face with thick, rounded
// strokes, which a sharp drawing of that face no longer overlaps. The
// candidates are blurred to the query's measured blur and binarised as the
// query was before they are compared, the same blur for every candidate.
#include <algorithm>
#include <cmath>

#include "finder/bufont.hpp"

namespace glifora {

namespace {

using Gri = BuFont::Gri;
using Kutu = BuFont::Kutu;

constexpr double kKokIkiPi = 2.5066282746310002;  // √(2π)
// What the measure gives for a sharp, anti-aliased edge (about one pixel
// wide): blur beneath it is the renderer's own, which a drawing has too.
constexpr double kKeskin = 0.9;
constexpr double kEnAzSigma = 0.6;  // pixels of blur not worth measuring or making
// Ink rows under which the blur is not measured: in small lettering a
// pixel's softness (anti-aliasing, JPEG) is a large share of a stroke, and
// drawings blurred to it lost thin faces on bench_finder's tight crops.
constexpr std::int64_t kEnAzBoy = 40;

// Every row of `p` (w × h) averaged over 2r + 1 of its pixels, the edge
// pixels repeated.
void yatayBulaniklik(std::vector<float>& p, std::vector<float>& gecici, std::int64_t w,
                     std::int64_t h, std::int64_t r) {
  const float bol = 1.0f / float(2 * r + 1);
  for (std::int64_t y = 0; y < h; ++y) {
    const float* kaynak = p.data() + y * w;
    float* hedef = gecici.data() + y * w;
    auto al = [&](std::int64_t i) { return kaynak[std::clamp<std::int64_t>(i, 0, w - 1)]; };
    float toplam = 0;
    for (std::int64_t i = -r; i <= r; ++i) toplam += al(i);
    for (std::int64_t x = 0; x < w; ++x) {
      hedef[x] = toplam * bol;
      toplam += al(x + r + 1) - al(x - r);
    }
  }
  p.swap(gecici);
}

// The same down the columns, a row of running sums at a time (the rows are
// contiguous, so the loops over a row vectorise).
void dikeyBulaniklik(std::vector<float>& p, std::vector<float>& gecici, std::int64_t w,
                     std::int64_t h, std::int64_t r) {
  const float bol = 1.0f / float(2 * r + 1);
  auto satir = [&](std::int64_t y) { return p.data() + std::clamp<std::int64_t>(y, 0, h - 1) * w; };
  std::vector<float> toplam(std::size_t(w), 0.0f);
  for (std::int64_t i = -r; i <= r; ++i) {
    const float* s = satir(i);
    for (std::int64_t x = 0; x < w; ++x) toplam[std::size_t(x)] += s[x];
  }
  for (std::int64_t y = 0; y < h; ++y) {
    float* hedef = gecici.data() + y * w;
    const float* gelen = satir(y + r + 1);
    const float* giden = satir(y - r);
    for (std::int64_t x = 0; x < w; ++x) {
      hedef[x] = toplam[std::size_t(x)] * bol;
      toplam[std::size_t(x)] += gelen[x] - giden[x];
    }
  }
  p.swap(gecici);
}

}  // namespace

float BuFont::bulaniklik(const Gri& gri, const Gri& ikili, Kutu k) {
  if (gri.w != ikili.w || gri.h != ikili.h || k.w < 3 || k.h < kEnAzBoy) return 0;
  // The ink's edge: ink pixels of the binarised line beside a ground pixel.
  // There the grey line's slope is near its steepest, and the slope of an
  // edge of contrast C blurred by σ peaks at C / (σ √(2π)).
  std::vector<float> egimler;
  std::vector<std::uint8_t> murekkep, zemin;
  auto ink = [&](std::int64_t x, std::int64_t y) { return ikili.p[std::size_t(y * ikili.w + x)] < 128; };
  const std::int64_t x0 = std::max<std::int64_t>(k.x, 1), x1 = std::min(k.x + k.w, gri.w - 1);
  const std::int64_t y0 = std::max<std::int64_t>(k.y, 1), y1 = std::min(k.y + k.h, gri.h - 1);
  for (std::int64_t y = y0; y < y1; ++y) {
    for (std::int64_t x = x0; x < x1; ++x) {
      const std::uint8_t v = gri.p[std::size_t(y * gri.w + x)];
      if (!ink(x, y)) {
        zemin.push_back(v);
        continue;
      }
      murekkep.push_back(v);
      if (ink(x - 1, y) && ink(x + 1, y) && ink(x, y - 1) && ink(x, y + 1)) continue;
      auto p = [&](std::int64_t xx, std::int64_t yy) { return float(gri.p[std::size_t(yy * gri.w + xx)]); };
      const float gx = 0.5f * (p(x + 1, y) - p(x - 1, y)), gy = 0.5f * (p(x, y + 1) - p(x, y - 1));
      egimler.push_back(std::sqrt(gx * gx + gy * gy));
    }
  }
  if (egimler.empty() || murekkep.empty() || zemin.empty()) return 0;
  auto orta = [](auto& v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return double(v[v.size() / 2]);
  };
  // The ink's own level is that of its darkest part: a blurred stroke's
  // edge pixels are lighter than its core.
  std::nth_element(murekkep.begin(), murekkep.begin() + std::ptrdiff_t(murekkep.size() / 10),
                   murekkep.end());
  const double karsitlik = orta(zemin) - double(murekkep[murekkep.size() / 10]);
  const double egim = orta(egimler);
  if (!(karsitlik > 0) || !(egim > 0)) return 0;
  const double sigma = karsitlik / (egim * kKokIkiPi);
  const double fazla = std::sqrt(std::max(0.0, sigma * sigma - kKeskin * kKeskin));
  // Less than that is a small picture's own softness, or JPEG's.
  return fazla >= kEnAzSigma ? float(fazla / double(k.h)) : 0.0f;
}

BuFont::Gri BuFont::bulaniklastir(const Gri& g, double sigma) {
  if (!(sigma >= kEnAzSigma) || g.w <= 0 || g.h <= 0) return g;
  // Three box blurs come within a few per cent of a Gaussian; their widths,
  // odd, lower ones first, are chosen so that their variances add up to σ²
  // (Kovesi's rule), which keeps small blurs finely graded.
  constexpr int kGecis = 3;
  const double ideal = std::sqrt(12.0 * sigma * sigma / kGecis + 1.0);
  std::int64_t alt = std::int64_t(std::floor(ideal));
  if (alt % 2 == 0) --alt;
  const double m = (12.0 * sigma * sigma - kGecis * double(alt * alt) - 4.0 * kGecis * double(alt) -
                    3.0 * kGecis) / (-4.0 * double(alt) - 4.0);
  const int altSayisi = int(std::clamp(std::lround(m), 0L, long(kGecis)));
  std::vector<float> p(g.p.begin(), g.p.end()), gecici(p.size());
  for (int gecis = 0; gecis < kGecis; ++gecis) {
    const std::int64_t r = ((gecis < altSayisi ? alt : alt + 2) - 1) / 2;
    if (r == 0) continue;
    yatayBulaniklik(p, gecici, g.w, g.h, r);
    dikeyBulaniklik(p, gecici, g.w, g.h, r);
  }
  Gri sonuc{g.w, g.h, std::vector<std::uint8_t>(p.size())};
  for (std::size_t i = 0; i < p.size(); ++i) {
    sonuc.p[i] = std::uint8_t(std::clamp(std::lround(p[i]), 0L, 255L));
  }
  return ikile(std::move(sonuc));
}

}  // namespace glifora
