// The aligned comparison of a candidate's drawing with the query: both ink
// boxes are laid on one grid, the candidate's columns bent so that each of
// its letters lands on the query's letter (when both split into as many
// letter boxes), and the two grids are compared ink for ink. Beside that
// overlap it weighs what tells faces of one design apart: stroke width,
// each letter's width and place in the word, and the word's width, of
// which a change up to ±15 % (a squeezed photo) costs little.
#include <algorithm>
#include <cmath>

#include "finder/bufont.hpp"
#include "finder/olcum.hpp"

namespace glifora {

namespace {

using Kutu = BuFont::Kutu;
using Gri = BuFont::Gri;

constexpr std::int64_t kSatir = 40;          // grid rows over the ink box
constexpr std::int64_t kEnCokSutun = 16 * kSatir;
constexpr double kGenislikPayi = 0.1398;     // log 1.15: a width change left unpunished
constexpr float kGenislikAgirligi = 0.6f;    // beyond that, per unit of log width
constexpr float kKalinlikAgirligi = 0.5f;    // per unit of log stroke width
constexpr float kHarfAgirligi = 1.5f;        // letter widths and centres, share of the word
constexpr float kEksikAgirligi = 0.15f;

// Darkness sums over the box, one row and one column more than the box.
struct Toplamlar {
  std::int64_t w = 0, h = 0;
  std::vector<float> t;
  float alan(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    const std::int64_t s = w + 1;
    return t[y1 * s + x1] - t[y0 * s + x1] - t[y1 * s + x0] + t[y0 * s + x0];
  }
};

Toplamlar toplamlar(const Gri& g, Kutu k) {
  Toplamlar T{k.w, k.h, std::vector<float>(std::size_t((k.w + 1) * (k.h + 1)), 0.0f)};
  const std::int64_t s = k.w + 1;
  for (std::int64_t y = 0; y < k.h; ++y) {
    const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
    float kosu = 0;
    for (std::int64_t x = 0; x < k.w; ++x) {
      kosu += float(255 - satir[x]) / 255.0f;
      T.t[(y + 1) * s + x + 1] = T.t[y * s + x + 1] + kosu;
    }
  }
  return T;
}

// A piecewise-linear map from query columns to candidate columns, through
// the letters' centres, relative to either ink box's left edge.
struct Egri {
  std::vector<double> q, c;  // knots, both increasing
  double operator()(double x) const {
    const auto it = std::upper_bound(q.begin(), q.end(), x);
    std::size_t i = std::size_t(std::clamp<std::ptrdiff_t>(it - q.begin(), 1, std::ptrdiff_t(q.size()) - 1));
    const double t = (x - q[i - 1]) / std::max(q[i] - q[i - 1], 1e-9);
    return c[i - 1] + t * (c[i] - c[i - 1]);
  }
};

Egri egri(Kutu kq, const std::vector<Kutu>& hq, Kutu kc, const std::vector<Kutu>& hc) {
  Egri e{{0.0, double(kq.w)}, {0.0, double(kc.w)}};
  if (hq.size() != hc.size() || hq.size() < 2) return e;
  Egri bukuk{{0.0}, {0.0}};
  for (std::size_t i = 0; i < hq.size(); ++i) {
    const double q = double(hq[i].x - kq.x) + 0.5 * double(hq[i].w);
    const double c = double(hc[i].x - kc.x) + 0.5 * double(hc[i].w);
    if (q <= bukuk.q.back() || c <= bukuk.c.back()) return e;
    bukuk.q.push_back(q);
    bukuk.c.push_back(c);
  }
  if (double(kq.w) <= bukuk.q.back() || double(kc.w) <= bukuk.c.back()) return e;
  bukuk.q.push_back(double(kq.w));
  bukuk.c.push_back(double(kc.w));
  return bukuk;
}

// The mean darkness of each cell of a grid over the box, blurred, the
// columns' edges taken from the query's through `e`.
std::vector<float> izgara(const Toplamlar& T, std::int64_t sutun, double qGenislik, const Egri& e) {
  std::vector<float> sonuc(std::size_t(sutun * kSatir));
  std::vector<std::int64_t> xs(std::size_t(sutun + 1));
  for (std::int64_t j = 0; j <= sutun; ++j) {
    xs[std::size_t(j)] = std::clamp<std::int64_t>(
        std::llround(e(qGenislik * double(j) / double(sutun))), 0, T.w);
  }
  for (std::int64_t r = 0; r < kSatir; ++r) {
    const std::int64_t y0 = std::min(T.h - 1, r * T.h / kSatir);
    const std::int64_t y1 = std::max(y0 + 1, (r + 1) * T.h / kSatir);
    for (std::int64_t j = 0; j < sutun; ++j) {
      std::int64_t x0 = std::min(xs[std::size_t(j)], T.w - 1);
      std::int64_t x1 = std::max(x0 + 1, xs[std::size_t(j + 1)]);
      sonuc[std::size_t(r * sutun + j)] =
          T.alan(x0, y0, x1, y1) / float((x1 - x0) * (y1 - y0));
    }
  }
  return olcum::ortala(sonuc, sutun, kSatir);
}

float kalinlik(const Gri& g, Kutu k) {
  const BuFont::Doku d = olcum::murekkepDokusu(g, k);
  return d.cevre > 0 ? float(2.0 * double(d.ink) / double(d.cevre) / double(k.h)) : 0.0f;
}

}  // namespace

BuFont::HizaliSorgu BuFont::hizaliSorgu(const Gri& g, Kutu k) {
  HizaliSorgu Q;
  Q.k = k;
  Q.sutun = std::clamp<std::int64_t>(std::llround(double(kSatir) * double(k.w) / double(k.h)), 8,
                                     kEnCokSutun);
  const Egri ayni{{0.0, double(k.w)}, {0.0, double(k.w)}};
  Q.izgara = izgara(toplamlar(g, k), Q.sutun, double(k.w), ayni);
  Q.harfler = harfKutulari(g, k);
  Q.kalin = kalinlik(g, k);
  return Q;
}

std::optional<float> BuFont::hizaliPuanla(const HizaliSorgu& Q, const std::optional<Cizim>& aday) {
  if (!aday) return std::nullopt;
  const std::optional<Kutu> kc = kutu(aday->g);
  if (!kc) return std::nullopt;
  const std::vector<Kutu> hc = harfKutulari(aday->g, *kc);
  const Egri e = egri(Q.k, Q.harfler, *kc, hc);
  const std::vector<float> c = izgara(toplamlar(aday->g, *kc), Q.sutun, double(Q.k.w), e);

  // Ink for ink: twice the common darkness over the sum of both.
  double ortak = 0, hepsi = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    ortak += std::min(Q.izgara[i], c[i]);
    hepsi += Q.izgara[i] + c[i];
  }
  float puan = hepsi > 0 ? float(2 * ortak / hepsi) : 0.0f;

  const double genislik = std::abs(std::log((double(Q.k.w) / double(Q.k.h)) /
                                            (double(kc->w) / double(kc->h))));
  puan -= kGenislikAgirligi * float(std::max(0.0, genislik - kGenislikPayi));
  const float kc_ = kalinlik(aday->g, *kc);
  if (Q.kalin > 0 && kc_ > 0) puan -= kKalinlikAgirligi * std::abs(std::log(Q.kalin / kc_));
  if (Q.harfler.size() == hc.size() && !hc.empty()) {
    // Each letter's width and centre as shares of its word's width.
    double fark = 0;
    for (std::size_t i = 0; i < hc.size(); ++i) {
      const double qw = double(Q.harfler[i].w) / double(Q.k.w);
      const double cw = double(hc[i].w) / double(kc->w);
      const double qm = (double(Q.harfler[i].x - Q.k.x) + 0.5 * double(Q.harfler[i].w)) / double(Q.k.w);
      const double cm = (double(hc[i].x - kc->x) + 0.5 * double(hc[i].w)) / double(kc->w);
      fark += std::abs(qw - cw) + std::abs(qm - cm);
    }
    puan -= kHarfAgirligi * float(fark / double(hc.size()));
  }
  return puan - kEksikAgirligi * float(aday->eksik);
}

}  // namespace glifora
