// The extra measurements of the learned style guess (see stil.hpp for the
// table). They use the same scan lines as the 18 of ozellik.cpp, so their
// cost is a few hundred crossing sweeps per face and no drawing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/stil.hpp"

namespace glifora::Ozellik {

namespace {

using platform::Outline;
using platform::Point;
using platform::Rect;

double uzunluk(const Kosu& k) { return k.son - k.bas; }

double inkAt(const GlifOrnegi& g, double y) { return murekkep(kesit(g.anahat, g.sinir, y)); }

// Ink at `y` against ink at `tabanY`; -1 when the base has no ink.
double oran(const GlifOrnegi& g, double y, double tabanY) {
  const double taban = inkAt(g, tabanY);
  if (!(taban > 0)) return -1;
  return inkAt(g, y) / taban;
}

double ayak(const GlifOrnegi& g) {
  return oran(g, g.sinir.minY + 0.04 * g.sinir.height(), g.sinir.midY());
}

// The outline turned by `derece` about the origin, with the bounds of its
// flattened contours.
GlifOrnegi dondur(const GlifOrnegi& g, double derece) {
  const double a = derece * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  GlifOrnegi d;
  d.anahat.elementCount = g.anahat.elementCount;
  bool ilk = true;
  Rect& r = d.sinir;
  for (const auto& kontur : g.anahat.contours) {
    auto& yeni = d.anahat.contours.emplace_back();
    yeni.reserve(kontur.size());
    for (const Point& p : kontur) {
      const Point q{p.x * c - p.y * s, p.x * s + p.y * c};
      yeni.push_back(q);
      if (ilk) {
        r = {q.x, q.y, q.x, q.y};
        ilk = false;
      }
      r.minX = std::min(r.minX, q.x);
      r.maxX = std::max(r.maxX, q.x);
      r.minY = std::min(r.minY, q.y);
      r.maxY = std::max(r.maxY, q.y);
    }
  }
  d.anahat.bounds = r;
  return d;
}

double ilkKosu(const std::vector<Kosu>& k) { return k.empty() ? 0 : uzunluk(k.front()); }
double sonKosu(const std::vector<Kosu>& k) { return k.empty() ? 0 : uzunluk(k.back()); }

double bolu(double pay, double payda) { return payda > 0 ? pay / payda : -1; }

void olcI(const GlifOrnegi& g, EkVektor& v) {
  const Rect& r = g.sinir;
  const double h = r.height();
  const double kalinlik = ilkKosu(dikeyKesit(g.anahat, r, r.minX + 0.06 * r.width()));
  const double govde = inkAt(g, r.midY());
  v[4] = kalinlik / h;
  v[5] = govde / h;
  v[6] = bolu(kalinlik, govde);
  v[7] = oran(g, r.minY + 0.10 * h, r.midY());
  v[21] = noktaSayisi(g.anahat);
}

void olcL(const GlifOrnegi& g, EkVektor& v) {
  const Rect& r = g.sinir;
  double toplam = 0, kare = 0;
  for (int k = 1; k <= 9; ++k) {
    const double m = inkAt(g, r.minY + k * r.height() / 10);
    toplam += m;
    kare += m * m;
  }
  const double ort = toplam / 9;
  v[23] = bolu(std::sqrt(std::max(0.0, kare / 9 - ort * ort)), ort);
  v[22] = noktaSayisi(g.anahat);
}

void olcO(const GlifOrnegi& g, EkVektor& v) {
  const Rect& r = g.sinir;
  const auto dikey = dikeyKesit(g.anahat, r, r.midX());
  const double tepe = sonKosu(dikey);
  for (int i = 0; i < 2; ++i) {
    const GlifOrnegi d = dondur(g, i == 0 ? 45 : -45);
    v[9 + i] = bolu(ilkKosu(kesit(d.anahat, d.sinir, d.sinir.midY())), tepe);
  }
  v[11] = bolu(ilkKosu(dikey), tepe);
  v[14] = double(g.anahat.contours.size());
  v[24] = inkAt(g, r.midY()) / r.width();
}

void olcH(const GlifOrnegi& g, EkVektor& v) {
  const Rect& r = g.sinir;
  const double govde = ilkKosu(kesit(g.anahat, r, r.minY + 0.25 * r.height()));
  v[8] = bolu(govde, murekkep(dikeyKesit(g.anahat, r, r.midX())));
  v[26] = oran(g, r.minY + 0.04 * r.height(), r.minY + 0.25 * r.height());
}

void olcT(const GlifOrnegi& g, EkVektor& v) {
  const Rect& r = g.sinir;
  v[2] = ayak(g);
  const double kol = sonKosu(dikeyKesit(g.anahat, r, r.minX + 0.03 * r.width()));
  v[25] = bolu(kol, sonKosu(dikeyKesit(g.anahat, r, r.midX())));
}

double ilerleme(const platform::FontFace& font, char32_t c) {
  const std::uint32_t gid = font.glyphIndex(c);
  if (gid == 0) return -1;
  return font.glyphAdvance(gid).value_or(-1);
}

}  // namespace

EkVektor ekHesapla(const platform::FontFace& font, const Harfler& h) {
  EkVektor v;
  v.fill(-1);
  const auto n = glif(font, U'n');
  const auto hh = glif(font, U'h');
  if (n) {
    v[0] = ayak(*n);
    v[12] = double(kesit(n->anahat, n->sinir, n->sinir.midY()).size());
    v[20] = noktaSayisi(n->anahat);
    const double adim = ilerleme(font, U'n');
    v[16] = bolu(n->sinir.minX, adim);
    if (adim > 0) v[17] = (adim - n->sinir.maxX) / adim;
  }
  if (hh) {
    v[1] = ayak(*hh);
    v[3] = oran(*hh, hh->sinir.maxY - 0.04 * hh->sinir.height(),
                hh->sinir.minY + 0.75 * hh->sinir.height());
  }
  if (auto t = glif(font, U'T')) olcT(*t, v);
  if (h.I) olcI(*h.I, v);
  if (auto hb = glif(font, U'H')) olcH(*hb, v);
  if (h.o) olcO(*h.o, v);
  if (auto g = glif(font, U'g')) v[13] = double(g->anahat.contours.size());
  if (h.a) v[15] = double(h.a->anahat.contours.size());
  const double i = ilerleme(font, U'i'), m = ilerleme(font, U'm');
  if (i >= 0) v[18] = bolu(i, m);
  if (h.l && n) v[19] = bolu(h.l->sinir.maxY, n->sinir.maxY);
  if (h.l) olcL(*h.l, v);
  v[27] = font.isItalic() ? 1 : 0;
  return v;
}

}  // namespace glifora::Ozellik
