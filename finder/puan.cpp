// Drawing a candidate font's text and comparing the drawing with the query:
// the whole-word score on ink grids (with the word signature where the query
// is large enough) and the letter-by-letter score on letter signatures.
#include <algorithm>
#include <cmath>

#include "finder/bufont.hpp"
#include "finder/olcum.hpp"
#include "finder/yazi.hpp"

namespace glifora {

namespace {

constexpr double kKenarPay = 20;         // blank pixels around a drawing
constexpr double kBoslukGenisligi = 0.3;  // advance of a space the font lacks, in ems
// Largest drawing in pixels, margins included; both limits are inclusive, so a text 6000 wide gets
// no drawing.
constexpr std::int64_t kEnGenis = 5999;
constexpr std::int64_t kEnYuksek = 999;
// Penalty weights in units of score: per unit of natural log of the aspect ratio, per missing
// glyph, and per reference height of misplacement.
constexpr float kOranAgirligi = 0.35f;
constexpr float kEksikAgirligi = 0.15f;
constexpr float kKonumAgirligi = 0.6f;
constexpr float kEnAzOran = 0.05f;
constexpr float kYalnizAgCezasi = 0.3f;

}  // namespace

// Sets the glyphs on one baseline by their advances and draws them on a white page just large
// enough. Gives nothing for empty text, for CIZIM_SINIRI or more UTF-16 units, or for a page
// outside the limits. Glyphs and units are read by the same index, so `glyphs` must give an entry
// per unit.
std::optional<BuFont::Cizim> BuFont::adayCiz(const platform::DrawingFont& font,
                                             std::string_view metin) {
  const std::u16string birimler = yazi::utf16(metin);
  if (birimler.empty() || std::int64_t(birimler.size()) >= CIZIM_SINIRI) return std::nullopt;
  const std::vector<platform::DrawingFont::Glyph> glifler = font.glyphs(birimler);
  const double taban = kKenarPay + font.descent();
  std::vector<platform::DrawingFont::Placed> yerler;
  yerler.reserve(glifler.size());
  std::int64_t eksik = 0;
  double x = kKenarPay;
  for (std::size_t i = 0; i < glifler.size(); ++i) {
    const bool bosluk = birimler[i] == u' ';
    // Glyph 0 counts as missing, except for a space, which is replaced by a plain gap below.
    if (glifler[i].id == 0 && !bosluk) ++eksik;
    yerler.push_back({glifler[i].data, x, taban});
    x += (bosluk && glifler[i].id == 0) ? kBoslukGenisligi * font.size() : glifler[i].advance;
  }
  const double genislik = std::floor(x + kKenarPay);
  const double yukseklik = std::floor(font.descent() + font.ascent() + 2 * kKenarPay);
  // Written as a negated range so that a NaN from the font metrics is rejected too, before the
  // casts to integers.
  if (!(yukseklik >= 1 && yukseklik <= kEnYuksek && genislik >= 1 && genislik <= kEnGenis)) {
    return std::nullopt;
  }
  Cizim cizim{Gri{std::int64_t(genislik), std::int64_t(yukseklik), {}}, eksik};
  cizim.g.p.assign(std::size_t(cizim.g.w * cizim.g.h), 255);
  font.draw(yerler, int(cizim.g.w), int(cizim.g.h), cizim.g.p.data());
  return cizim;
}

// Whole-word score: similarity of the ink grids less penalties, so it can fall below zero. `q`
// must be a blurred grid of the same gw × gh, and `oran` must be positive. Nothing is returned
// when there is no drawing or `kutu` finds no box in it.
std::optional<float> BuFont::puanla(const std::optional<Cizim>& aday, const std::vector<float>& q,
                                    std::int64_t gw, std::int64_t gh, double oran,
                                    const Imza* kelimeImzasi, std::int64_t harfSayisi) {
  if (!aday) return std::nullopt;
  const std::optional<Kutu> k = kutu(aday->g);
  if (!k) return std::nullopt;
  // One unblurred grid serves the blurred comparison and the signature.
  const std::vector<float> duz = ozellik(aday->g, *k, gw, gh);
  const std::vector<float> izgara = olcum::ortala(duz, gw, gh);
  // The log makes too wide and too narrow cost alike: against a query ratio of 4, drawn ratios of
  // 2 and 8 both lose 0.35 · ln 2, about 0.24.
  const float taban =
      float(-double(kOranAgirligi) * std::abs(std::log((double(k->w) / double(k->h)) / oran))) -
      kEksikAgirligi * float(aday->eksik);
  if (!kelimeImzasi) return taban + kosinus(q, izgara);
  const Imza T = olcum::imza(aday->g, *k, harfSayisi, duz, gw, gh);
  return taban + KOSINUS_PAYI * kosinus(q, izgara) +
         KOSINUS_PAYI * kosinus(kelimeImzasi->kenar, T.kenar) -
         DOLULUK_AGIRLIGI * std::abs(kelimeImzasi->dolu - T.dolu) -
         DELIK_AGIRLIGI * std::min(std::abs(kelimeImzasi->delik - T.delik), 1.0f) -
         KALINLIK_AGIRLIGI * std::abs(kelimeImzasi->kalin - T.kalin);
}

// Pairs the text's letters with the query's by position, so a differing count gives no score, and
// neither does a letter without a box.
std::optional<float> BuFont::harfPuanla(const HarfSorgu& harfImzalari, std::string_view metin,
                                        const Cizici& ciz, HarfOnbellegi* onbellek) {
  const std::vector<std::string> harfler = yazi::harfler(metin);
  if (harfler.empty() || harfler.size() != harfImzalari.harfler.size()) return std::nullopt;
  HarfOnbellegi yerel;
  HarfOnbellegi& bellek = onbellek ? *onbellek : yerel;
  // Pointers into the cache stay valid while later letters are added, since a std::map does not
  // move its nodes.
  std::vector<HarfOnbellegi::Harf*> olculer;
  std::int64_t eksik = 0;
  for (const std::string& harf : harfler) {
    auto [it, yeni] = bellek.harfler.try_emplace(harf);
    HarfOnbellegi::Harf& o = it->second;
    // A failed drawing stays in the cache as well, so that letter is not tried again for the next
    // spelling.
    if (yeni) {
      o.cizim = ciz(harf);
      if (o.cizim) o.kutu = kutu(o.cizim->g);
      if (o.kutu) o.doku = doku(o.cizim->g, *o.kutu);
    }
    if (!o.kutu) return std::nullopt;
    eksik += o.cizim->eksik;
    olculer.push_back(&o);
  }
  // The letters' common top and height stand in for the text line, which needs drawings that share
  // a baseline, as adayCiz gives for one font. Boxes at y 20 height 50 and y 35 height 35 give ref
  // 50, and the second letter gets lUst 0.3 and lBoy 0.7.
  std::int64_t ust = olculer.front()->kutu->y, alt = ust + olculer.front()->kutu->h;
  for (const auto* o : olculer) {
    ust = std::min(ust, o->kutu->y);
    alt = std::max(alt, o->kutu->y + o->kutu->h);
  }
  const std::int64_t ref = std::max<std::int64_t>(alt - ust, 1);

  float toplam = 0;
  std::int64_t ink = 0, cevre = 0, delik = 0;
  for (std::size_t i = 0; i < olculer.size(); ++i) {
    const Harf& Q = harfImzalari.harfler[i];
    HarfOnbellegi::Harf& o = *olculer[i];
    const Kutu& b = *o.kutu;
    const Doku& d = *o.doku;
    // Measured at the query letter's grid width so that cells match one to one; a recurring letter
    // may need several widths.
    auto izgara = o.izgaralar.find(Q.W);
    if (izgara == o.izgaralar.end()) {
      izgara = o.izgaralar.emplace(Q.W, olcum::harfIzgara(o.cizim->g, b, Q.W)).first;
    }
    ink += d.ink;
    cevre += d.cevre;
    delik += d.delik;
    // The letter's signature as harfBilgi gives it, against the reference line.
    const float oran = float(b.w) / float(std::max<std::int64_t>(b.h, 1));
    const float lUst = float(b.y - ust) / float(ref);
    const float lBoy = float(b.h) / float(ref);
    const float dolu = float(d.ink) / float(std::max<std::int64_t>(b.w * b.h, 1));
    // Ratios are raised to at least 0.05 before the log, so very thin strokes of 0.02 and 0.04
    // count as equal.
    toplam += KOSINUS_PAYI * kosinus(Q.izgara, izgara->second.izgara) +
              KOSINUS_PAYI * kosinus(Q.kenar, izgara->second.kenar) -
              kOranAgirligi *
                  std::abs(std::log(std::max(oran, kEnAzOran) / std::max(Q.oran, kEnAzOran))) -
              kKonumAgirligi * (std::abs(lUst - Q.ust) + std::abs(lBoy - Q.boy)) -
              DOLULUK_AGIRLIGI * std::abs(dolu - Q.dolu) -
              HARF_DELIK_AGIRLIGI * std::min(float(std::abs(d.delik - Q.delik)), 2.0f);
  }
  const float n = float(harfler.size());
  // Must stay the same formula as in harfBilgi to be comparable: 300 ink, outline 60 and ref 50
  // give 0.2.
  const float kalin = cevre > 0 ? (2.0f * float(ink) / float(cevre)) / float(ref) : 0.0f;
  const float delikOrani = float(delik) / n;
  // Letter scores are averaged, but each missing glyph costs its full weight whatever the text's
  // length.
  return toplam / n - KALINLIK_AGIRLIGI * std::abs(kalin - harfImzalari.kalin) -
         DELIK_AGIRLIGI * std::min(std::abs(delikOrani - harfImzalari.delik), 1.0f) -
         kEksikAgirligi * float(eksik);
}

// Cosine similarity over the shorter length; 0 when either side is all zeros, which avoids
// dividing by zero.
float BuFont::kosinus(const std::vector<float>& a, const std::vector<float>& b) {
  // Eight running sums of each kind, so the loop vectorises; still 32-bit.
  constexpr std::size_t kSerit = 8;
  float dot[kSerit] = {}, na[kSerit] = {}, nb[kSerit] = {};
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + kSerit <= n; i += kSerit) {
    for (std::size_t j = 0; j < kSerit; ++j) {
      dot[j] += a[i + j] * b[i + j];
      na[j] += a[i + j] * a[i + j];
      nb[j] += b[i + j] * b[i + j];
    }
  }
  // Fewer than eight values remain, so j stays inside the sums: of 20 values, the last four go to
  // sums 0 to 3.
  for (std::size_t j = 0; i < n; ++i, ++j) {
    dot[j] += a[i] * b[i];
    na[j] += a[i] * a[i];
    nb[j] += b[i] * b[i];
  }
  float d = 0, x = 0, y = 0;
  for (std::size_t j = 0; j < kSerit; ++j) {
    d += dot[j];
    x += na[j];
    y += nb[j];
  }
  if (x > 0 && y > 0) return d / std::sqrt(x * y);
  return 0;
}

// Weighted mean in which `a` weighs 1 and `b` weighs agPay: 0.8 and 0.6 at 0.5 give about 0.73.
// YOK marks an absent score; `b` alone loses 0.3, while `a` alone is kept as it is.
float BuFont::birlestir(float a, float b, float agPay) {
  if (!(b > YOK)) return a;
  if (!(a > YOK)) return b - kYalnizAgCezasi;
  return (a + b * agPay) / (agPay + 1);
}

}  // namespace glifora
