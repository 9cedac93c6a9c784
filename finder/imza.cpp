// Shape measurements taken the same way from the query and from every drawn
// candidate: ink-density grids and their edge maps, letter boxes, ink,
// outline and hole counts, and the word and letter signatures built of them.
// These run for every candidate of every search, so each is one or two flat
// passes over the box with explicit stacks for the flood fills.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "finder/bufont.hpp"
#include "finder/olcum.hpp"

namespace glifora {

namespace {

using Kutu = BuFont::Kutu;
using Gri = BuFont::Gri;

// Mean of the 3 × 3 neighbourhood inside the grid, as sums of three along
// the rows and then three along the columns.
std::vector<float> ortalaIc(const std::vector<float>& p, std::int64_t w, std::int64_t h) {
  // The edges are taken apart from the inside, whose loops then carry no
  // branch and vectorise; the sums are added in the same order either way.
  std::vector<float> yatay(p.size()), sonuc(p.size());
  if (w <= 0 || h <= 0) return sonuc;
  for (std::int64_t y = 0; y < h; ++y) {
    const float* satir = p.data() + y * w;
    float* hedef = yatay.data() + y * w;
    if (w == 1) {
      hedef[0] = satir[0];
      continue;
    }
    hedef[0] = satir[0] + satir[1];
    for (std::int64_t x = 1; x + 1 < w; ++x) hedef[x] = satir[x] + satir[x - 1] + satir[x + 1];
    hedef[w - 1] = satir[w - 1] + satir[w - 2];
  }
  for (std::int64_t y = 0; y < h; ++y) {
    const float* orta = yatay.data() + y * w;
    const float* ust = y > 0 ? orta - w : nullptr;
    const float* alt = y + 1 < h ? orta + w : nullptr;
    const float satirSayisi = float(1 + (ust != nullptr) + (alt != nullptr));
    float* hedef = sonuc.data() + y * w;
    if (ust && alt) {
      for (std::int64_t x = 0; x < w; ++x) hedef[x] = orta[x] + ust[x] + alt[x];
    } else if (ust || alt) {
      const float* diger = ust ? ust : alt;
      for (std::int64_t x = 0; x < w; ++x) hedef[x] = orta[x] + diger[x];
    } else {
      for (std::int64_t x = 0; x < w; ++x) hedef[x] = orta[x];
    }
    const float ic = satirSayisi * 3.0f;
    for (std::int64_t x = 1; x + 1 < w; ++x) hedef[x] /= ic;
    const float kenar = satirSayisi * float(w > 1 ? 2 : 1);
    hedef[0] /= kenar;
    if (w > 1) hedef[w - 1] /= kenar;
  }
  return sonuc;
}

// `cevre` counts only the left and top sides of the ink, so a solid rectangle of 10 × 20 gives 10
// + 20 = 30, half its perimeter.
struct Sayim {
  std::int64_t ink = 0, cevre = 0;
};

Sayim murekkepSay(const Gri& g, Kutu k) {
  // Branch-free counts per row, which vectorise: a pixel is ink below 128,
  // and each ink pixel with no ink to its left or above adds to the outline.
  Sayim s;
  if (k.w <= 0) return s;
  for (std::int64_t y = 0; y < k.h; ++y) {
    const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
    const std::uint8_t* ust = y > 0 ? satir - g.w : nullptr;
    std::uint32_t ink = satir[0] < 128;
    std::uint32_t cevre = ink * (1 + (!ust || ust[0] >= 128));
    for (std::int64_t x = 1; x < k.w; ++x) {
      const std::uint32_t m = satir[x] < 128;
      ink += m;
      cevre += m & (satir[x - 1] >= 128);
    }
    if (ust) {
      for (std::int64_t x = 1; x < k.w; ++x) cevre += (satir[x] < 128) & (ust[x] >= 128);
    } else {
      for (std::int64_t x = 1; x < k.w; ++x) cevre += satir[x] < 128;
    }
    s.ink += ink;
    s.cevre += cevre;
  }
  return s;
}

// Runs of equal pixels along the rows of a box, labelled into connected
// pieces with a union-find over runs: a flood fill pixel by pixel cost more
// than every other measurement of a candidate together.
struct Kosu {
  std::int64_t y, xa, xb;  // row and first and last column, in the box
};

// The first column from x on (or `son`) whose pixel is not of the kind
// (ink: below 128), eight pixels at a time where all eight are of it.
std::int64_t gec(const std::uint8_t* satir, std::int64_t x, std::int64_t son, bool murekkep) {
  constexpr std::uint64_t kUstBitler = 0x8080808080808080ull;
  const std::uint64_t hepsi = murekkep ? 0 : kUstBitler;
  while (x + 8 <= son) {
    std::uint64_t sekiz;
    std::memcpy(&sekiz, satir + x, sizeof sekiz);
    if ((sekiz & kUstBitler) != hepsi) break;
    x += 8;
  }
  while (x < son && (satir[x] < 128) == murekkep) ++x;
  return x;
}

// The runs of the box's pixels that are ink (or, with `zemin`, background),
// row after row, and where each row's runs begin (one more entry than rows).
void kosular(const Gri& g, Kutu k, bool zemin, std::vector<Kosu>& kosu,
             std::vector<std::size_t>& satirBasi) {
  kosu.clear();
  satirBasi.assign(std::size_t(k.h + 1), 0);
  for (std::int64_t y = 0; y < k.h; ++y) {
    satirBasi[std::size_t(y)] = kosu.size();
    const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
    std::int64_t x = 0;
    while (x < k.w) {
      x = gec(satir, x, k.w, zemin);
      if (x == k.w) break;
      const std::int64_t bas = x;
      x = gec(satir, x, k.w, !zemin);
      kosu.push_back({y, bas, x - 1});
    }
  }
  satirBasi[std::size_t(k.h)] = kosu.size();
}

// Union-find over run indices, the smaller index always the root, so that a
// piece's root is its first run in raster order.
struct Birlesim {
  std::vector<std::uint32_t> ata;
  explicit Birlesim(std::size_t n) : ata(n) {
    for (std::size_t i = 0; i < n; ++i) ata[i] = std::uint32_t(i);
  }
  std::uint32_t kok(std::uint32_t i) {
    while (ata[i] != i) {
      ata[i] = ata[ata[i]];
      i = ata[i];
    }
    return i;
  }
  void birlestir(std::uint32_t a, std::uint32_t b) {
    a = kok(a);
    b = kok(b);
    if (a < b) ata[b] = a;
    if (b < a) ata[a] = b;
  }
};

// Joins the runs of each row with the touching runs of the row above: runs
// whose columns overlap, or with `capraz` also those that meet at a corner.
void komsulariBirlestir(const std::vector<Kosu>& kosu, const std::vector<std::size_t>& satirBasi,
                        std::int64_t h, bool capraz, Birlesim& b) {
  const std::int64_t pay = capraz ? 1 : 0;
  for (std::int64_t y = 1; y < h; ++y) {
    std::size_t u = satirBasi[std::size_t(y - 1)];
    const std::size_t uSon = satirBasi[std::size_t(y)];
    for (std::size_t i = satirBasi[std::size_t(y)]; i < satirBasi[std::size_t(y + 1)]; ++i) {
      const Kosu& r = kosu[i];
      // Runs above that end left of this one cannot touch it or any later one.
      while (u < uSon && kosu[u].xb + pay < r.xa) ++u;
      for (std::size_t j = u; j < uSon && kosu[j].xa <= r.xb + pay; ++j) {
        b.birlestir(std::uint32_t(j), std::uint32_t(i));
      }
    }
  }
}

// Background regions (4-connected) of at least `enAz` pixels that touch no
// edge of the box.
std::int64_t delikSay(const Gri& g, Kutu k, std::int64_t enAz) {
  std::vector<Kosu> kosu;
  std::vector<std::size_t> satirBasi;
  kosular(g, k, true, kosu, satirBasi);
  Birlesim b(kosu.size());
  komsulariBirlestir(kosu, satirBasi, k.h, false, b);
  struct Bolge {
    std::int64_t boy = 0;
    bool kenarda = false;
  };
  std::vector<Bolge> bolge(kosu.size());
  for (std::size_t i = 0; i < kosu.size(); ++i) {
    const Kosu& r = kosu[i];
    Bolge& o = bolge[b.kok(std::uint32_t(i))];
    o.boy += r.xb - r.xa + 1;
    o.kenarda = o.kenarda || r.y == 0 || r.y == k.h - 1 || r.xa == 0 || r.xb == k.w - 1;
  }
  std::int64_t delik = 0;
  for (std::size_t i = 0; i < kosu.size(); ++i) {
    if (b.ata[i] == i && !bolge[i].kenarda && bolge[i].boy >= enAz) ++delik;
  }
  return delik;
}

// Keeps the box's aspect at 32 cells of height, held between 4 and 96: a 10 × 64 box gives 5, a 1
// × 40 box rounds to 1 and is raised to 4, and a 400 × 40 box gives 320 and is cut to 96.
std::int64_t izgaraGenisligi(std::int64_t w, std::int64_t h) {
  const std::int64_t W = std::llround(32.0 * double(w) / double(std::max<std::int64_t>(h, 1)));
  if (W < 5) return 4;
  return std::min<std::int64_t>(W, 96);
}

}  // namespace

std::vector<float> BuFont::ozellik(const Gri& g, Kutu k, std::int64_t gw, std::int64_t gh,
                                   bool bulanik) {
  std::vector<float> izgara(std::size_t(std::max<std::int64_t>(gw * gh, 0)), 0.0f);
  if (gw <= 0 || gh <= 0) return izgara;
  const double sy = double(k.h) / double(gh);
  const double sx = double(k.w) / double(gw);
  // Column bounds once for every row of cells.
  std::vector<std::int64_t> x0(static_cast<std::size_t>(gw)), x1(static_cast<std::size_t>(gw));
  for (std::int64_t c = 0; c < gw; ++c) {
    x0[c] = std::int64_t(double(c) * sx);
    x1[c] = std::min(std::max(std::int64_t(double(c + 1) * sx), x0[c] + 1), k.w);
  }
  // 32 bits hold a column's darkness over up to 16 million rows.
  std::vector<std::uint32_t> sutun(std::size_t(std::max<std::int64_t>(k.w, 0)));
  for (std::int64_t r = 0; r < gh; ++r) {
    const std::int64_t y0 = std::int64_t(double(r) * sy);
    const std::int64_t y1 = std::min(std::max(std::int64_t(double(r + 1) * sy), y0 + 1), k.h);
    if (y1 <= y0) continue;
    // Darkness of each column of the box over the cell's rows.
    std::fill(sutun.begin(), sutun.end(), 0);
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
      for (std::int64_t x = 0; x < k.w; ++x) sutun[x] += std::uint32_t(255 - satir[x]);
    }
    for (std::int64_t c = 0; c < gw; ++c) {
      if (x1[c] <= x0[c]) continue;
      std::int64_t toplam = 0;
      for (std::int64_t x = x0[c]; x < x1[c]; ++x) toplam += sutun[x];
      izgara[r * gw + c] = float(toplam) / float((y1 - y0) * (x1[c] - x0[c]) * 255);
    }
  }
  return bulanik ? ortalaIc(izgara, gw, gh) : izgara;
}

// Takes the size of the gradient in each cell and then smooths it with the 3 × 3 mean. `p` must
// hold w × h values.
std::vector<float> BuFont::kenar(const std::vector<float>& p, std::int64_t w, std::int64_t h) {
  std::vector<float> buyukluk(p.size(), 0.0f);
  for (std::int64_t y = 0; y < h; ++y) {
    for (std::int64_t x = 0; x < w; ++x) {
      // Neighbours are clamped to the grid, so an inner difference spans two cells and one at the
      // border spans a single cell. A grid one cell wide has no horizontal gradient.
      const float gx = p[y * w + std::min(x + 1, w - 1)] - p[y * w + std::max<std::int64_t>(x - 1, 0)];
      const float gy = p[std::min(y + 1, h - 1) * w + x] - p[std::max<std::int64_t>(y - 1, 0) * w + x];
      buyukluk[y * w + x] = std::sqrt(gx * gx + gy * gy);
    }
  }
  return ortalaIc(buyukluk, w, h);
}

std::vector<BuFont::Kutu> BuFont::harfKutulari(const Gri& g, Kutu k) {
  struct Parca {
    std::int64_t xa, ya, xb, yb, n;
  };
  // The ink pieces (8-connected), in the order of their first pixel.
  std::vector<Kosu> kosu;
  std::vector<std::size_t> satirBasi;
  kosular(g, k, false, kosu, satirBasi);
  Birlesim birlesim(kosu.size());
  komsulariBirlestir(kosu, satirBasi, k.h, true, birlesim);
  std::vector<std::int64_t> parcaNo(kosu.size(), -1);
  std::vector<Parca> parcalar;
  for (std::size_t i = 0; i < kosu.size(); ++i) {
    const Kosu& r = kosu[i];
    const std::uint32_t kok = birlesim.kok(std::uint32_t(i));
    if (kok == i) {
      parcaNo[i] = std::int64_t(parcalar.size());
      parcalar.push_back({r.xa, r.y, r.xb, r.y, 0});
    }
    Parca& p = parcalar[std::size_t(parcaNo[kok])];
    p.xa = std::min(p.xa, r.xa);
    p.xb = std::max(p.xb, r.xb);
    p.ya = std::min(p.ya, r.y);
    p.yb = std::max(p.yb, r.y);
    p.n += r.xb - r.xa + 1;
  }
  const std::int64_t enAz = k.h * k.h < 4000 ? 2 : k.h * k.h / 2000;
  std::erase_if(parcalar, [&](const Parca& p) { return p.n < enAz; });
  std::stable_sort(parcalar.begin(), parcalar.end(),
                   [](const Parca& a, const Parca& b) { return a.xa < b.xa; });
  std::vector<Parca> kutular;
  for (const Parca& p : parcalar) {
    if (!kutular.empty()) {
      Parca& son = kutular.back();
      const std::int64_t ortak = std::min(p.xb, son.xb) - std::max(p.xa, son.xa);
      const std::int64_t dar = std::min(p.xb - p.xa, son.xb - son.xa);
      if (2 * (ortak + 1) > dar + 1) {
        son.xa = std::min(son.xa, p.xa);
        son.ya = std::min(son.ya, p.ya);
        son.xb = std::max(son.xb, p.xb);
        son.yb = std::max(son.yb, p.yb);
        son.n += p.n;
        continue;
      }
    }
    kutular.push_back(p);
  }
  std::vector<Kutu> sonuc;
  sonuc.reserve(kutular.size());
  for (const Parca& p : kutular) {
    sonuc.push_back({k.x + p.xa, k.y + p.ya, p.xb - p.xa + 1, p.yb - p.ya + 1});
  }
  return sonuc;
}

BuFont::Doku BuFont::doku(const Gri& g, Kutu k) {
  const Sayim s = murekkepSay(g, k);
  // The smallest hole that counts is 3 pixels up to a height of 67 and then grows with the square
  // of the height, to 15 at height 150.
  const std::int64_t enAz = k.h * k.h < 4500 ? 3 : k.h * k.h / 1500;
  return Doku{s.ink, s.cevre, delikSay(g, k, enAz)};
}

// Builds the unblurred grid and hands it on; a caller that already has that grid can use
// olcum::imza and skip this pass.
BuFont::Imza BuFont::imza(const Gri& g, Kutu k, std::int64_t harfSayisi, std::int64_t gw,
                          std::int64_t gh) {
  return olcum::imza(g, k, harfSayisi, ozellik(g, k, gw, gh), gw, gh);
}

// Measures each letter box on its own, with position and height relative to the shared reference,
// and sums ink, outline and holes for the word. `boyRef` must be positive, since it divides the
// offset, the height and the thickness.
BuFont::HarfSorgu BuFont::harfBilgi(const Gri& g, const std::vector<Kutu>& kutular,
                                    std::int64_t ustRef, std::int64_t boyRef,
                                    const std::vector<std::int64_t>* Wler) {
  HarfSorgu sonuc;
  std::int64_t ink = 0, cevre = 0, delik = 0;
  const float ref = float(boyRef);
  for (std::size_t i = 0; i < kutular.size(); ++i) {
    const Kutu& b = kutular[i];
    // A width given in `Wler` replaces the one derived from the aspect, so that two letters can be
    // put on grids of equal size. Boxes past the end of the list fall back to their own aspect.
    const std::int64_t W =
        Wler && i < Wler->size() ? (*Wler)[i] : izgaraGenisligi(b.w, b.h);
    const std::vector<float> izgara = ozellik(g, b, W, HH);
    const Doku d = doku(g, b);
    ink += d.ink;
    cevre += d.cevre;
    delik += d.delik;
    Harf harf;
    harf.delik = d.delik;
    harf.oran = float(b.w) / float(std::max<std::int64_t>(b.h, 1));
    // A box starting 10 rows below the reference with `boyRef` 40 gets 0.25; one that starts above
    // it gets a negative value.
    harf.ust = float(b.y - ustRef) / ref;
    harf.boy = float(b.h) / ref;
    harf.dolu = float(d.ink) / float(std::max<std::int64_t>(b.w * b.h, 1));
    harf.izgara = ortalaIc(izgara, W, HH);
    // Takes the raw grid and not the averaged one above, because kenar smooths its own result and
    // the edges would otherwise be blurred twice.
    harf.kenar = kenar(izgara, W, HH);
    harf.W = W;
    sonuc.harfler.push_back(std::move(harf));
  }
  // The totals are divided once for all letters, so letters with more outline weigh more than they
  // would in a mean of single ratios. Without ink the thickness is 0.
  sonuc.kalin = cevre > 0 ? (2.0f * float(ink) / float(cevre)) / ref : 0.0f;
  sonuc.delik = float(delik) / float(std::max<std::size_t>(kutular.size(), 1));
  return sonuc;
}

namespace olcum {

std::vector<float> ortala(const std::vector<float>& p, std::int64_t w, std::int64_t h) {
  return ortalaIc(p, w, h);
}

// `izgara` must be the gw × gh grid of the same box; only the edge map is taken from it, while the
// counts come from the pixels.
BuFont::Imza imza(const BuFont::Gri& g, BuFont::Kutu k, std::int64_t harfSayisi,
                  const std::vector<float>& izgara, std::int64_t gw, std::int64_t gh) {
  const Sayim s = murekkepSay(g, k);
  const std::int64_t alan = k.w * k.h;
  // Here the smallest hole follows the area of the box and not its height as in doku: a 54 × 30
  // box has 1620 pixels and needs 4, one of 20,000 pixels needs 10.
  const std::int64_t delik = delikSay(g, k, alan < 8000 ? 4 : alan / 2000);
  BuFont::Imza sonuc;
  sonuc.dolu = float(s.ink) / float(std::max<std::int64_t>(alan, 1));
  sonuc.delik = float(delik) / float(std::max<std::int64_t>(harfSayisi, 1));
  // A counted outline means the box has at least one row, so the test also covers the division by
  // the height.
  sonuc.kalin = s.cevre > 0 ? (2.0f * float(s.ink) / float(s.cevre)) / float(k.h) : 0.0f;
  sonuc.kenar = BuFont::kenar(izgara, gw, gh);
  return sonuc;
}

BuFont::Doku murekkepDokusu(const BuFont::Gri& g, BuFont::Kutu k) {
  const Sayim s = murekkepSay(g, k);
  return {s.ink, s.cevre, 0};
}

// Gives the same two maps that harfBilgi stores for a letter at width `W`, without the ink and
// hole counts.
HarfIzgara harfIzgara(const BuFont::Gri& g, BuFont::Kutu k, std::int64_t W) {
  const std::vector<float> izgara = BuFont::ozellik(g, k, W, BuFont::HH);
  return {ortalaIc(izgara, W, BuFont::HH), BuFont::kenar(izgara, W, BuFont::HH)};
}

}  // namespace olcum
}  // namespace glifora
