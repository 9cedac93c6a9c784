// Shape measurements taken the same way from the query and from every drawn
// candidate: ink-density grids and their edge maps, letter boxes, ink,
// outline and hole counts, and the word and letter signatures built of them.
// These run for every candidate of every search, so each is one or two flat
// passes over the box with explicit stacks for the flood fills.
#include <algorithm>
#include <cmath>

#include "finder/bufont.hpp"
#include "finder/olcum.hpp"

namespace glifora {

namespace {

using Kutu = BuFont::Kutu;
using Gri = BuFont::Gri;

// Coordinates are those of the bitmap and are not checked, so callers must clamp them first.
bool murekkep(const Gri& g, std::int64_t x, std::int64_t y) { return g.p[y * g.w + x] < 128; }

// Mean of the 3 × 3 neighbourhood inside the grid, as sums of three along
// the rows and then three along the columns.
std::vector<float> ortalaIc(const std::vector<float>& p, std::int64_t w, std::int64_t h) {
  std::vector<float> yatay(p.size()), sonuc(p.size());
  for (std::int64_t y = 0; y < h; ++y) {
    const float* satir = p.data() + y * w;
    float* hedef = yatay.data() + y * w;
    for (std::int64_t x = 0; x < w; ++x) {
      float t = satir[x];
      if (x > 0) t += satir[x - 1];
      if (x + 1 < w) t += satir[x + 1];
      // Holds a plain sum; the division waits for the second pass, where the number of cells that
      // took part is known.
      hedef[x] = t;
    }
  }
  for (std::int64_t y = 0; y < h; ++y) {
    const float* orta = yatay.data() + y * w;
    const float* ust = y > 0 ? orta - w : nullptr;
    const float* alt = y + 1 < h ? orta + w : nullptr;
    // Only neighbours inside the grid are counted: a corner divides by 4, an edge cell by 6 and an
    // inner cell by 9. Borders are therefore not darkened by missing cells, and a 1 × 1 grid keeps
    // its value.
    const float satirSayisi = float(1 + (ust != nullptr) + (alt != nullptr));
    float* hedef = sonuc.data() + y * w;
    for (std::int64_t x = 0; x < w; ++x) {
      float t = orta[x];
      if (ust) t += ust[x];
      if (alt) t += alt[x];
      const float sutunSayisi = float(1 + (x > 0) + (x + 1 < w));
      hedef[x] = t / (satirSayisi * sutunSayisi);
    }
  }
  return sonuc;
}

// `cevre` counts only the left and top sides of the ink, so a solid rectangle of 10 × 20 gives 10
// + 20 = 30, half its perimeter.
struct Sayim {
  std::int64_t ink = 0, cevre = 0;
};

Sayim murekkepSay(const Gri& g, Kutu k) {
  Sayim s;
  for (std::int64_t y = 0; y < k.h; ++y) {
    const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
    const std::uint8_t* ust = y > 0 ? satir - g.w : nullptr;
    for (std::int64_t x = 0; x < k.w; ++x) {
      if (satir[x] >= 128) continue;
      ++s.ink;
      // The box edge counts as background even if the bitmap has ink just beyond it, so the result
      // depends on the box contents alone.
      if (x == 0 || satir[x - 1] >= 128) ++s.cevre;
      if (!ust || ust[x] >= 128) ++s.cevre;
    }
  }
  return s;
}

// Background regions (4-connected) of at least `enAz` pixels that touch no
// edge of the box. The box is copied into a mask with a frame of background
// around it; filling from the frame first takes every region that touches an
// edge, and what background is left are the holes.
std::int64_t delikSay(const Gri& g, Kutu k, std::int64_t enAz) {
  // One background pixel on each side joins all regions that touch an edge into one, reachable
  // from the corner.
  const std::int64_t W = k.w + 2, H = k.h + 2;
  enum : std::uint8_t { ZEMIN = 0, MUREKKEP = 1, GORULDU = 2 };
  std::vector<std::uint8_t> maske(std::size_t(W * H), ZEMIN);
  for (std::int64_t y = 0; y < k.h; ++y) {
    const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
    std::uint8_t* hedef = maske.data() + (y + 1) * W + 1;
    for (std::int64_t x = 0; x < k.w; ++x) hedef[x] = satir[x] < 128 ? MUREKKEP : ZEMIN;
  }
  std::vector<std::int64_t> yigin;
  // Fills the region of `bas` and gives its size. Frame pixels never leave the
  // mask: a step outside is caught by the bounds of the frame itself.
  auto doldur = [&](std::int64_t bas) {
    std::int64_t boy = 0;
    // Pixels are marked when pushed, not when popped, so none enters the stack twice.
    maske[bas] = GORULDU;
    yigin.push_back(bas);
    while (!yigin.empty()) {
      const std::int64_t i = yigin.back();
      yigin.pop_back();
      ++boy;
      const std::int64_t x = i % W;
      // The column tests matter because the mask is flat: index i - 1 from column 0 would be the
      // last pixel of the row above.
      if (x > 0 && maske[i - 1] == ZEMIN) { maske[i - 1] = GORULDU; yigin.push_back(i - 1); }
      if (x + 1 < W && maske[i + 1] == ZEMIN) { maske[i + 1] = GORULDU; yigin.push_back(i + 1); }
      if (i >= W && maske[i - W] == ZEMIN) { maske[i - W] = GORULDU; yigin.push_back(i - W); }
      if (i + W < W * H && maske[i + W] == ZEMIN) { maske[i + W] = GORULDU; yigin.push_back(i + W); }
    }
    return boy;
  };
  // Must come before the count, or background that is open to the edge would be taken for a hole.
  doldur(0);
  std::int64_t delik = 0;
  for (std::int64_t y = 1; y + 1 < H; ++y) {
    for (std::int64_t i = y * W + 1; i < y * W + W - 1; ++i) {
      // The fill runs for small regions too and marks all of their pixels, so a region is measured
      // once, at its full size.
      if (maske[i] == ZEMIN && doldur(i) >= enAz) ++delik;
    }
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

// Gives each cell the mean darkness of its pixels, from 0 for white to 1 for black. Rows are first
// summed into one total per column, and the cells then add up their columns. `k` must lie inside
// the bitmap, as pixels are read without bounds checks.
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
    // A cell spans at least one pixel, so a grid finer than the box repeats pixels. For a box 2
    // wide and 4 cells, the cells read columns 0, 0, 1 and 1. The cap at `k.w` keeps the last
    // cells inside the box.
    x1[c] = std::min(std::max(std::int64_t(double(c + 1) * sx), x0[c] + 1), k.w);
  }
  std::vector<std::int64_t> sutun(std::size_t(std::max<std::int64_t>(k.w, 0)));
  for (std::int64_t r = 0; r < gh; ++r) {
    const std::int64_t y0 = std::int64_t(double(r) * sy);
    const std::int64_t y1 = std::min(std::max(std::int64_t(double(r + 1) * sy), y0 + 1), k.h);
    // Only a box without rows gets here; its cells stay 0.
    if (y1 <= y0) continue;
    // Darkness of each column of the box over the cell's rows.
    std::fill(sutun.begin(), sutun.end(), 0);
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* satir = g.p.data() + (k.y + y) * g.w + k.x;
      for (std::int64_t x = 0; x < k.w; ++x) sutun[x] += 255 - satir[x];
    }
    for (std::int64_t c = 0; c < gw; ++c) {
      if (x1[c] <= x0[c]) continue;
      std::int64_t toplam = 0;
      for (std::int64_t x = x0[c]; x < x1[c]; ++x) toplam += sutun[x];
      // The sum is an exact integer up to this point, and dividing by pixels × 255 makes cells of
      // unequal size comparable.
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

// Collects the connected pieces of ink, drops the specks, sorts by left edge and joins pieces that
// stand over each other, such as a dot and its stem. The boxes come back from left to right in
// bitmap coordinates, though the work inside uses coordinates relative to `k`.
std::vector<BuFont::Kutu> BuFont::harfKutulari(const Gri& g, Kutu k) {
  // Corner columns and rows are inclusive, hence the + 1 wherever a width is needed; `n` is the
  // number of ink pixels.
  struct Parca {
    std::int64_t xa, ya, xb, yb, n;
  };
  std::vector<Parca> parcalar;
  const std::int64_t n = k.w * k.h;
  std::vector<char> gorulen(std::size_t(std::max<std::int64_t>(n, 0)), 0);
  std::vector<std::int64_t> yigin;
  for (std::int64_t bas = 0; bas < n; ++bas) {
    if (gorulen[bas] || !murekkep(g, k.x + bas % k.w, k.y + bas / k.w)) continue;
    gorulen[bas] = 1;
    yigin.push_back(bas);
    // Starts inside out, so the first pixel sets all four bounds.
    Parca p{k.w, k.h, -1, -1, 0};
    while (!yigin.empty()) {
      const std::int64_t i = yigin.back();
      yigin.pop_back();
      const std::int64_t x = i % k.w, y = i / k.w;
      ++p.n;
      p.xa = std::min(p.xa, x);
      p.xb = std::max(p.xb, x);
      p.ya = std::min(p.ya, y);
      p.yb = std::max(p.yb, y);
      // Diagonal neighbours belong to the same piece, unlike in delikSay, where background joins
      // only through sides. The clamping keeps the fill inside the box even if ink continues
      // outside it.
      for (std::int64_t yy = std::max<std::int64_t>(y - 1, 0); yy <= std::min(y + 1, k.h - 1); ++yy) {
        for (std::int64_t xx = std::max<std::int64_t>(x - 1, 0); xx <= std::min(x + 1, k.w - 1);
             ++xx) {
          const std::int64_t j = yy * k.w + xx;
          if (!gorulen[j] && murekkep(g, k.x + xx, k.y + yy)) {
            gorulen[j] = 1;
            yigin.push_back(j);
          }
        }
      }
    }
    parcalar.push_back(p);
  }
  // The minimum grows with the square of the height: 2 pixels at height 70, 20 at height 200.
  // Below 4000 the division would give 0 or 1 and let single pixels through.
  const std::int64_t enAz = k.h * k.h < 4000 ? 2 : k.h * k.h / 2000;
  // Specks go before the merge, so they cannot stretch the box of a letter.
  std::erase_if(parcalar, [&](const Parca& p) { return p.n < enAz; });
  // Merging looks only at the last box, which works because pieces arrive by left edge. Pieces
  // with the same left edge keep the order in which the scan found them.
  std::stable_sort(parcalar.begin(), parcalar.end(),
                   [](const Parca& a, const Parca& b) { return a.xa < b.xa; });
  std::vector<Parca> kutular;
  for (const Parca& p : parcalar) {
    if (!kutular.empty()) {
      Parca& son = kutular.back();
      const std::int64_t ortak = std::min(p.xb, son.xb) - std::max(p.xa, son.xa);
      const std::int64_t dar = std::min(p.xb - p.xa, son.xb - son.xa);
      // `ortak` and `dar` are differences of inclusive columns, so the counts are one higher.
      // Pieces join when they share more than half of the narrower one: columns 0 to 9 and 7 to 11
      // share 3 of 5, and 6 > 5 merges; 0 to 9 and 8 to 11 share 2 of 4, and 4 > 4 does not.
      // Pieces a gap apart give a negative `ortak`.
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

// Gives the same two maps that harfBilgi stores for a letter at width `W`, without the ink and
// hole counts.
HarfIzgara harfIzgara(const BuFont::Gri& g, BuFont::Kutu k, std::int64_t W) {
  const std::vector<float> izgara = BuFont::ozellik(g, k, W, BuFont::HH);
  return {ortalaIc(izgara, W, BuFont::HH), BuFont::kenar(izgara, W, BuFont::HH)};
}

}  // namespace olcum
}  // namespace glifora
