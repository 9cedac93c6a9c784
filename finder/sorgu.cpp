// Reading the text in a picture: the most prominent line is chosen among the
// recognised ones, cut out (straightened when it leans more than 1.5° or is
// seen at an angle), brought to at most 400 pixels high, turned
// dark-on-light, its lighting evened out, binarised, and freed of the
// neighbouring lines and specks that reach into the cut.
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "finder/bufont.hpp"
#include "finder/yazi.hpp"

namespace glifora {

namespace {

constexpr double kDikSinir = 1.5;      // degrees of lean cut as an upright rectangle
// A line whose ends differ in height by more than this share is seen at an
// angle: rectified whatever its lean.
constexpr double kPerspektifSiniri = 0.03;
constexpr double kCalismaBoyu = 400;  // most rows of the working bitmap
constexpr double kPi = 3.14159265358979323846;

struct Nokta {
  double x = 0, y = 0;
};
Nokta operator-(Nokta a, Nokta b) { return {a.x - b.x, a.y - b.y}; }
Nokta operator+(Nokta a, Nokta b) { return {a.x + b.x, a.y + b.y}; }
Nokta operator*(Nokta a, double s) { return {a.x * s, a.y * s}; }
double uzunluk(Nokta a) { return std::hypot(a.x, a.y); }

std::int64_t harfRakamSayisi(const std::string& metin) {
  std::int64_t sayi = 0;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(metin);
  for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
    if (u_isalnum(u.char32At(i))) ++sayi;
  }
  return sayi;
}

double solKenar(const platform::RecognizedLine& satir, double W, double H) {
  return std::hypot((satir.topLeft.x - satir.bottomLeft.x) * W,
                    (satir.topLeft.y - satir.bottomLeft.y) * H);
}

// The line cut out of the picture, upright; nothing when the cut fails.
std::optional<BuFont::Gorsel> kes(const BuFont::Gorsel& gorsel, const platform::RecognizedLine& satir,
                                  double pad) {
  const double W = gorsel.width, H = gorsel.height;
  const Nokta TL{satir.topLeft.x * W, satir.topLeft.y * H};
  const Nokta TR{satir.topRight.x * W, satir.topRight.y * H};
  const Nokta BL{satir.bottomLeft.x * W, satir.bottomLeft.y * H};
  const Nokta BR{satir.bottomRight.x * W, satir.bottomRight.y * H};
  const Nokta u = (BR - BL) * (1.0 / std::max(uzunluk(BR - BL), 1e-6));
  const double egim = std::atan2(u.y, u.x) * 180.0 / kPi;
  const double solBoy = uzunluk(TL - BL), sagBoy = uzunluk(TR - BR);
  const bool acili = std::abs(solBoy - sagBoy) > kPerspektifSiniri * std::max(solBoy, sagBoy);

  if (std::abs(egim) <= kDikSinir && !acili) {
    const platform::Rect& b = satir.box;
    const double x = b.minX * W - pad;
    const double y = (1 - b.maxY) * H - pad;
    const double w = b.width() * W + 2 * pad;
    const double h = b.height() * H + 2 * pad;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
      return std::nullopt;
    }
    const double x0 = std::max(std::floor(x), 0.0), y0 = std::max(std::floor(y), 0.0);
    const double x1 = std::min(std::ceil(x + w), W), y1 = std::min(std::ceil(y + h), H);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return platform::cropImage(gorsel, int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  }
  const Nokta n = (TL - BL) * (1.0 / std::max(uzunluk(TL - BL), 1e-6));
  // Corners pushed outwards by the padding, then turned to a top-left origin.
  // Seen at an angle, the right end is padded in proportion to its height,
  // or the padding alone would leave the two ends unequal after rectifying.
  const double sagPay = acili ? pad * sagBoy / std::max(solBoy, 1e-6) : pad;
  auto ust = [&](Nokta p) { return platform::Point{p.x, H - p.y}; };
  return platform::straighten(gorsel, ust(TL + (n - u) * pad), ust(TR + (u + n) * sagPay),
                              ust(BL + (u * -1 - n) * pad), ust(BR + (u - n) * sagPay));
}

// The bitmap with its lighting evened out: every pixel divided by the
// brightness of the ground around it, so that one threshold separates ink
// from ground on a line lit unevenly (a single Otsu threshold would make ink
// of the darker end's ground). The ground is the brightest pixel of blocks
// of a twentieth of the height, spread over five blocks (wider than the
// boldest stroke, so ink never passes for ground) and smoothed.
BuFont::Gri isikDuzelt(BuFont::Gri g) {
  const std::int64_t blok = std::max<std::int64_t>(2, g.h / 20);
  const std::int64_t bw = (g.w + blok - 1) / blok, bh = (g.h + blok - 1) / blok;
  std::vector<int> enParlak(std::size_t(bw * bh), 0);
  for (std::int64_t y = 0; y < g.h; ++y) {
    for (std::int64_t x = 0; x < g.w; ++x) {
      int& e = enParlak[std::size_t((y / blok) * bw + x / blok)];
      e = std::max<int>(e, g.p[std::size_t(y * g.w + x)]);
    }
  }
  auto suz = [&](const std::vector<int>& kaynak, std::int64_t r, bool ortalama) {
    std::vector<int> sonuc(kaynak.size());
    for (std::int64_t y = 0; y < bh; ++y) {
      for (std::int64_t x = 0; x < bw; ++x) {
        int deger = 0, toplam = 0, sayi = 0;
        for (std::int64_t yy = std::max<std::int64_t>(0, y - r); yy <= std::min(bh - 1, y + r); ++yy) {
          for (std::int64_t xx = std::max<std::int64_t>(0, x - r); xx <= std::min(bw - 1, x + r); ++xx) {
            const int v = kaynak[std::size_t(yy * bw + xx)];
            deger = std::max(deger, v);
            toplam += v;
            ++sayi;
          }
        }
        sonuc[std::size_t(y * bw + x)] = ortalama ? toplam / sayi : deger;
      }
    }
    return sonuc;
  };
  const std::vector<int> zemin = suz(suz(enParlak, 2, false), 1, true);
  for (std::int64_t y = 0; y < g.h; ++y) {
    for (std::int64_t x = 0; x < g.w; ++x) {
      const int z = std::max(1, zemin[std::size_t((y / blok) * bw + x / blok)]);
      std::uint8_t& v = g.p[std::size_t(y * g.w + x)];
      v = std::uint8_t(std::min(255, int(v) * 255 / z));
    }
  }
  return g;
}

}  // namespace

std::optional<BuFont::Sorgu> BuFont::sorgu(const Gorsel& gorsel) {
  if (gorsel.empty()) return std::nullopt;
  return sorgu(gorsel, platform::recognizeText(gorsel));
}

std::optional<BuFont::Sorgu> BuFont::sorgu(const Gorsel& gorsel,
                                           const std::vector<platform::RecognizedLine>& satirlar) {
  if (gorsel.empty() || satirlar.empty()) return std::nullopt;
  const double W = gorsel.width, H = gorsel.height;

  // A line without a reading, or whose reading is only white space, has no
  // text to draw candidates with: it is no line.
  std::vector<const platform::RecognizedLine*> okunan;
  for (const auto& satir : satirlar) {
    if (!satir.readings.empty() && !yazi::harfler(satir.readings.front()).empty()) {
      okunan.push_back(&satir);
    }
  }
  if (okunan.empty()) return std::nullopt;
  std::vector<const platform::RecognizedLine*> tutulan;
  for (const auto* satir : okunan) {
    if (harfRakamSayisi(satir->readings.front()) > 2) tutulan.push_back(satir);
  }
  if (tutulan.empty()) tutulan = okunan;
  const platform::RecognizedLine* secilen = tutulan.front();
  double enUzun = solKenar(*secilen, W, H);
  for (const auto* satir : tutulan) {
    const double L = solKenar(*satir, W, H);
    if (L > enUzun) {
      enUzun = L;
      secilen = satir;
    }
  }
  Sorgu s;
  s.metin = yazi::kirp(secilen->readings.front());
  s.okumaGuveni = std::clamp(secilen->confidence, 0.0, 1.0);
  for (std::size_t i = 0; i < secilen->readings.size() && i < 3; ++i) {
    s.adaylar.push_back(yazi::kirp(secilen->readings[i]));
  }

  const double pad = 0.2 * std::max(enUzun, 1.0);
  const std::optional<Gorsel> kesik = kes(gorsel, *secilen, pad);
  if (!kesik || kesik->empty()) return std::nullopt;

  const double olcek = std::min(kCalismaBoyu / kesik->height, 1.0);
  const std::int64_t w = std::max<std::int64_t>(1, std::int64_t(kesik->width * olcek));
  const std::int64_t h = std::max<std::int64_t>(1, std::int64_t(kesik->height * olcek));
  Gri g{w, h, platform::greyScaled(*kesik, int(w), int(h))};

  // Polarity: more than half of the top and bottom rows dark means light ink.
  const std::uint8_t t1 = otsu(g);
  std::int64_t koyu = 0;
  for (std::int64_t x = 0; x < w; ++x) {
    koyu += g.p[x] <= t1;
    koyu += g.p[(h - 1) * w + x] <= t1;
  }
  if (koyu > w) {
    for (std::uint8_t& v : g.p) v = std::uint8_t(255 - v);
  }
  g = isikDuzelt(std::move(g));
  const Gri gri = g;
  g = ikile(std::move(g));

  const std::int64_t m = std::int64_t(pad * olcek);
  s.g = parcaSuz(std::move(g), m, h - m);
  const std::optional<Kutu> k = kutu(s.g);
  if (!k) return std::nullopt;
  s.k = *k;
  s.bulanik = bulaniklik(gri, s.g, s.k);
  return s;
}

BuFont::Gri BuFont::parcaSuz(Gri g, std::int64_t bandBas, std::int64_t bandSon) {
  const std::int64_t n = g.w * g.h;
  // Piece number of every ink pixel, -1 for background and unvisited.
  std::vector<std::int32_t> parca(std::size_t(n), -1);
  struct Bilgi {
    std::int64_t sayi = 0, ilk = 0, son = 0;
  };
  std::vector<Bilgi> parcalar;
  std::vector<std::int64_t> yigin;
  for (std::int64_t bas = 0; bas < n; ++bas) {
    if (g.p[bas] >= 128 || parca[bas] >= 0) continue;
    const std::int32_t no = std::int32_t(parcalar.size());
    Bilgi bilgi{0, bas / g.w, bas / g.w};
    parca[bas] = no;
    yigin.push_back(bas);
    while (!yigin.empty()) {
      const std::int64_t i = yigin.back();
      yigin.pop_back();
      ++bilgi.sayi;
      const std::int64_t x = i % g.w, y = i / g.w;
      bilgi.ilk = std::min(bilgi.ilk, y);
      bilgi.son = std::max(bilgi.son, y);
      auto it = [&](std::int64_t j) {
        if (g.p[j] < 128 && parca[j] < 0) {
          parca[j] = no;
          yigin.push_back(j);
        }
      };
      if (x > 0) it(i - 1);
      if (x + 1 < g.w) it(i + 1);
      if (y > 0) it(i - g.w);
      if (y + 1 < g.h) it(i + g.w);
    }
    parcalar.push_back(bilgi);
  }
  std::int64_t enBuyuk = 0;
  for (const Bilgi& b : parcalar) enBuyuk = std::max(enBuyuk, b.sayi);
  std::vector<char> tut(parcalar.size(), 0);
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    const Bilgi& b = parcalar[i];
    const std::int64_t icinde =
        std::max<std::int64_t>(0, std::min(bandSon, b.son + 1) - std::max(b.ilk, bandBas));
    const std::int64_t orta = (b.ilk + b.son) / 2;
    tut[i] = 2 * icinde >= b.son - b.ilk + 1 && orta >= bandBas && orta < bandSon &&
             200 * b.sayi >= enBuyuk;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    if (parca[i] >= 0 && !tut[parca[i]]) g.p[i] = 255;
  }
  return g;
}

std::vector<std::string> BuFont::varyantlar(const Sorgu& s) {
  UErrorCode hata = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(hata);
  const icu::Locale tr("tr");
  std::vector<std::string> sonuc;
  std::vector<icu::UnicodeString> ayristirilmis;  // canonical decompositions of `sonuc`
  auto ekle = [&](const icu::UnicodeString& u) {
    if (u.isEmpty()) return;
    UErrorCode e = U_ZERO_ERROR;
    const icu::UnicodeString d = nfd ? nfd->normalize(u, e) : u;
    for (const auto& var : ayristirilmis) {
      if (var == d) return;
    }
    ayristirilmis.push_back(d);
    std::string utf8;
    u.toUTF8String(utf8);
    sonuc.push_back(std::move(utf8));
  };
  std::vector<std::string> kaynak = {s.metin};
  kaynak.insert(kaynak.end(), s.adaylar.begin(), s.adaylar.end());
  for (const std::string& metin : kaynak) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(metin);
    ekle(u);
    ekle(icu::UnicodeString(u).toUpper(tr));
    ekle(icu::UnicodeString(u).toLower(tr));
    ekle(icu::UnicodeString(u).toTitle(nullptr, tr));
    ekle(icu::UnicodeString(u).findAndReplace(icu::UnicodeString(u'I'),
                                              icu::UnicodeString(char16_t(0x0130))));
  }
  return sonuc;
}

std::optional<BuFont::Png> BuFont::sikiPng(const Sorgu& s) {
  const std::int64_t pay = s.k.h < 24 ? 2 : s.k.h / 12;
  const std::int64_t x0 = std::max<std::int64_t>(0, s.k.x - pay);
  const std::int64_t y0 = std::max<std::int64_t>(0, s.k.y - pay);
  const std::int64_t x1 = std::min(s.g.w, s.k.x + s.k.w + pay);
  const std::int64_t y1 = std::min(s.g.h, s.k.y + s.k.h + pay);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  Gri kirpik{x1 - x0, y1 - y0, {}};
  kirpik.p.reserve(std::size_t(kirpik.w * kirpik.h));
  for (std::int64_t y = y0; y < y1; ++y) {
    const auto bas = s.g.p.begin() + y * s.g.w;
    kirpik.p.insert(kirpik.p.end(), bas + x0, bas + x1);
  }
  return png(kirpik);
}

}  // namespace glifora
