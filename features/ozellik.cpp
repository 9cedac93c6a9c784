#include "features/ozellik.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace glifora::Ozellik {

namespace {

using platform::Outline;
using platform::Point;
using platform::Rect;

// Where the scan line crosses one edge, and which way the edge goes.
struct Kesisim {
  double konum;
  int yon;
};

// Crossings of a scan line with every edge of the flattened contours: the
// horizontal line y = deger, or with `Dikey` the vertical line x = deger.
// The half-open rule (an edge counts when one end is at or below the line and
// the other above) is the one the winding test uses, so each point of a
// horizontal line gets the winding a separate inside test would give it. The
// winding number of a point off the outline does not depend on the ray's
// direction, so an upward ray gives the same inside answer (up to its sign,
// which non-zero ignores).
template <bool Dikey>
std::vector<Kesisim> kesisimler(const Outline& anahat, double deger) {
  auto capraz = [](const Point& p) { return Dikey ? p.x : p.y; };  // fixed on the line
  auto boyunca = [](const Point& p) { return Dikey ? p.y : p.x; };  // along the line
  std::vector<Kesisim> k;
  for (const auto& kontur : anahat.contours) {
    const std::size_t m = kontur.size();
    if (m < 3) continue;  // no area, and the inside test skips them too
    for (std::size_t j = 0; j < m; ++j) {
      const Point& a = kontur[j];
      const Point& b = kontur[j + 1 < m ? j + 1 : 0];
      const bool arti = capraz(a) <= deger && capraz(b) > deger;
      const bool eksi = capraz(b) <= deger && capraz(a) > deger;
      if (!arti && !eksi) continue;
      k.push_back({boyunca(a) + (deger - capraz(a)) * (boyunca(b) - boyunca(a)) /
                                    (capraz(b) - capraz(a)),
                   arti ? 1 : -1});
    }
  }
  return k;
}

// Samples bas + i * (uzunluk + 2) / n for i = 0..n along a line whose
// crossings are k, and collects the runs of inside samples. A sample is inside
// when the crossings beyond it wind a non-zero number of times. Between two
// samples where a crossing is passed nothing changes, so the sweep goes from
// one such sample to the next instead of visiting all n + 1; each sample it
// stops at is computed by the same expression, so the runs are the same.
std::vector<Kosu> tara(std::vector<Kesisim> k, double bas, double uzunluk, double kapanis, int n) {
  std::vector<Kosu> kosular;
  if (n < 1) return kosular;
  std::sort(k.begin(), k.end(),
            [](const Kesisim& p, const Kesisim& q) { return p.konum < q.konum; });
  int ileride = 0;  // winding of the crossings not yet passed
  for (const auto& c : k) ileride += c.yon;

  const double adim = (uzunluk + 2) / n;
  auto ornek = [&](int i) { return (bas - 1) + i * adim; };
  std::size_t gecilen = 0;
  bool acik = false;
  double acilis = 0;
  for (int i = 0; i <= n;) {
    const double t = ornek(i);
    // A crossing at the sample itself lies on the outline; like the winding
    // test, count it as beyond the point only when strictly greater.
    while (gecilen < k.size() && k[gecilen].konum <= t) ileride -= k[gecilen++].yon;
    const bool ici = ileride != 0;
    if (ici && !acik) {
      acik = true;
      acilis = t;
    } else if (!ici && acik) {
      acik = false;
      kosular.push_back({acilis, t});
    }
    if (gecilen == k.size()) break;
    // The first later sample at or past the next crossing: estimated, then
    // settled against the samples themselves (a NaN crossing is never passed).
    const double konum = k[gecilen].konum;
    const double tahmini = std::ceil((konum - (bas - 1)) / adim);
    int j = !(tahmini <= n) ? n + 1 : tahmini > i ? int(tahmini) : i + 1;
    while (j - 1 > i && ornek(j - 1) >= konum) --j;
    while (j <= n && ornek(j) < konum) ++j;
    i = j;
  }
  if (acik) kosular.push_back({acilis, kapanis});
  return kosular;
}

// Ink at y divided by ink at mid-height; -1 when the middle has no ink.
double murekkepOrani(const GlifOrnegi& g, double y) {
  const double orta = murekkep(kesit(g.anahat, g.sinir, g.sinir.midY()));
  if (!(orta > 0)) return -1;
  return murekkep(kesit(g.anahat, g.sinir, y)) / orta;
}

double uzunluk(const Kosu& k) { return k.son - k.bas; }
double ortasi(const Kosu& k) { return (k.bas + k.son) / 2; }

// Indices 0..3.
void olcI(const GlifOrnegi& g, Vektor& v) {
  const Rect& r = g.sinir;
  const double h = r.height();
  const auto orta = kesit(g.anahat, r, r.midY());
  const double ortaMurekkep = murekkep(orta);
  if (ortaMurekkep > 0) {
    v[0] = murekkep(kesit(g.anahat, r, r.minY + 0.04 * h)) / ortaMurekkep;
    v[1] = murekkep(kesit(g.anahat, r, r.maxY - 0.04 * h)) / ortaMurekkep;
  }
  v[2] = r.width() / h;
  v[3] = double(orta.size());
}

// Indices 4 and 5.
void olcL(const GlifOrnegi& g, Vektor& v) {
  const Rect& r = g.sinir;
  const double h = r.height();
  const auto alt = kesit(g.anahat, r, r.minY + 0.25 * h);
  const auto ust = kesit(g.anahat, r, r.minY + 0.75 * h);
  if (!alt.empty() && !ust.empty()) v[4] = (ortasi(ust.front()) - ortasi(alt.front())) / (0.5 * h);
  v[5] = murekkepOrani(g, r.minY + 0.04 * h);
}

// Indices 6..8.
void olcO(const GlifOrnegi& g, Vektor& v) {
  const Rect& r = g.sinir;
  const auto yatay = kesit(g.anahat, r, r.midY());
  const auto dikey = dikeyKesit(g.anahat, r, r.midX());
  const double yan = yatay.empty() ? 0 : uzunluk(yatay.front());
  const double tepe = dikey.empty() ? 0 : uzunluk(dikey.back());
  if (tepe > 0) v[6] = yan / tepe;
  v[7] = r.width() / r.height();
  v[8] = noktaSayisi(g.anahat);
}

// Index 17: how much of the letter's width nine evenly spaced sections fill.
double kaplama(const GlifOrnegi& g) {
  const Rect& r = g.sinir;
  const double h = r.height();
  double toplam = 0;
  for (int k = 1; k <= 9; ++k) toplam += murekkep(kesit(g.anahat, r, r.minY + k * h / 10, 80));
  return toplam / 9 / r.width();
}

// Indices 13..16. The table must reach past the PANOSE bytes (offset 42)
// before any of it is trusted.
constexpr std::size_t OS2_EN_AZ = 42;

void olcOs2(const platform::FontFace& font, Vektor& v) {
  const auto t = font.table(platform::tableTag('O', 'S', '/', '2'));
  if (t.size() < OS2_EN_AZ) return;
  v[13] = double((std::uint16_t(t[4]) << 8) | t[5]);
  v[14] = t[30];
  v[15] = t[32];
  v[16] = t[33];
}

}  // namespace

std::optional<GlifOrnegi> glif(const platform::FontFace& font, char32_t harf) {
  const std::uint32_t gid = font.glyphIndex(harf);
  if (gid == 0) return std::nullopt;
  auto anahat = font.glyphOutline(gid);
  if (!anahat) return std::nullopt;
  const Rect sinir = anahat->bounds;
  if (!(sinir.width() > 0) || !(sinir.height() > 0)) return std::nullopt;
  return GlifOrnegi{std::move(*anahat), sinir};
}

std::vector<Kosu> kesit(const Outline& anahat, const Rect& sinir, double y, int n) {
  if (n < 1) return {};
  return tara(kesisimler<false>(anahat, y), sinir.minX, sinir.width(), sinir.maxX, n);
}

std::vector<Kosu> dikeyKesit(const Outline& anahat, const Rect& sinir, double x, int n) {
  if (n < 1) return {};
  return tara(kesisimler<true>(anahat, x), sinir.minY, sinir.height(), sinir.maxY, n);
}

double murekkep(const std::vector<Kosu>& kosular) {
  double toplam = 0;
  for (const auto& k : kosular) toplam += uzunluk(k);
  return toplam;
}

int noktaSayisi(const Outline& anahat) { return anahat.elementCount; }

Harfler harfler(const platform::FontFace& font) {
  return {glif(font, U'I'), glif(font, U'l'), glif(font, U'o'), glif(font, U'O'),
          glif(font, U'a')};
}

Vektor hesapla(const platform::FontFace& font) { return hesapla(font, harfler(font)); }

Vektor hesapla(const platform::FontFace& font, const Harfler& h) {
  Vektor v;
  v.fill(-1);

  if (h.I) olcI(*h.I, v);
  if (h.l) olcL(*h.l, v);
  if (h.o) olcO(*h.o, v);
  if (h.O) v[9] = noktaSayisi(h.O->anahat);

  const double buyukHarf = font.capHeight();
  if (buyukHarf > 0) v[10] = font.xHeight() / buyukHarf;

  v[11] = h.a ? 1 : 0;
  v[12] = font.slantAngle();
  olcOs2(font, v);
  if (h.a) v[17] = kaplama(*h.a);
  return v;
}

// The first fixed tree, fitted on labelled faces; x <= t always takes the
// first branch.
std::string tahmin(const Vektor& v) {
  const double f0 = v[0], f1 = v[1], f4 = v[4], f6 = v[6], f7 = v[7], f9 = v[9], f10 = v[10],
               f17 = v[17];
  const std::string sans = "sans", serif = "serif", yazi = "yazi";

  if (f4 <= 0.0022) {
    if (f6 <= 1.9058) {
      if (f1 <= 1.0094) {
        if (f1 <= 0.9937) {
          if (f10 <= 0.6684) return f1 <= 0.5465 ? sans : yazi;
          return sans;
        }
        return sans;
      }
      if (f4 <= -0.0058) {
        if (f4 <= -0.3314) return sans;
        return f10 <= 0.708 ? yazi : sans;
      }
      if (f6 <= 1.2986) return sans;
      return f10 <= 0.7324 ? serif : sans;
    }
    if (f1 <= 1.0145) {
      if (f17 <= 0.5774) return f4 <= -0.0026 ? yazi : serif;
      return sans;
    }
    if (f4 <= -0.0091) return f10 <= 0.7039 ? yazi : sans;
    return serif;
  }

  if (f10 <= 0.7143) {
    if (f10 <= 0.5945) return yazi;
    if (f9 > 30) return yazi;
    if (f1 <= 1.0565) return f1 <= 0.9739 ? yazi : sans;
    return f6 > 1.9646 ? serif : yazi;
  }
  if (f1 <= 1.1546) {
    if (f0 <= 0.9782) {
      if (f17 > 0.646) return sans;
      return f6 <= 0.865 ? yazi : sans;
    }
    if (f4 > 0.0967) return sans;
    return f7 <= 0.7871 ? yazi : sans;
  }
  if (f6 <= 1.3593) {
    if (f4 > 0.2954) return yazi;
    return f10 <= 0.7694 ? yazi : sans;
  }
  return f9 <= 48 ? serif : yazi;
}

}  // namespace glifora::Ozellik
