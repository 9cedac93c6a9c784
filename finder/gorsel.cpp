// Image intake and the grey-bitmap primitives every later step builds on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "finder/bufont.hpp"
#include "platform/png_encoding.hpp"

namespace glifora {

namespace {

// At most this many pixels are looked at to decide on transparency.
constexpr std::int64_t kSaydamOrnek = 200000;
// Grey of the ground under light lettering on a see-through picture.
constexpr double kKoyuZemin = 0.1;

}  // namespace

// Entries must stay lower case and without a dot, since gorselMi compares them in that form.
const std::vector<std::string>& BuFont::gorselUzantilari() {
  static const std::vector<std::string> uzantilar = {"jpg", "jpeg", "png",  "webp", "heic",
                                                    "heif", "avif", "jxl",  "jp2",  "tif",
                                                    "tiff", "gif",  "bmp"};
  return uzantilar;
}

bool BuFont::gorselMi(std::string_view yol) {
  std::string uzanti = std::filesystem::path(yol).extension().string();
  if (uzanti.empty()) return false;
  uzanti.erase(0, 1);
  for (char& c : uzanti) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  const auto& hepsi = gorselUzantilari();
  return std::find(hepsi.begin(), hepsi.end(), uzanti) != hepsi.end();
}

std::optional<BuFont::Gorsel> BuFont::gorselOku(const std::string& yol) {
  std::optional<Gorsel> gorsel = platform::decodeImage(yol, GORSEL_SINIRI);
  if (!gorsel) return std::nullopt;
  return duzZemin(std::move(*gorsel));
}

// Lays a see-through picture on a plain ground chosen to contrast with its lettering. Pictures
// without alpha, or whose buffer is not width × height × 4 bytes, come back untouched.
BuFont::Gorsel BuFont::duzZemin(Gorsel gorsel) {
  if (!gorsel.alpha || gorsel.empty()) return gorsel;
  const std::int64_t n = std::int64_t(gorsel.width) * gorsel.height;
  if (gorsel.rgba.size() != std::size_t(n) * 4) return gorsel;
  const std::int64_t adim = n < kSaydamOrnek ? 1 : n / kSaydamOrnek;
  double toplam = 0;
  std::int64_t opak = 0, saydam = 0;
  for (std::int64_t i = 0; i < n; i += adim) {
    const std::uint8_t* p = gorsel.rgba.data() + i * 4;
    if (p[3] >= 128) {
      // Straight alpha: the colour is already un-premultiplied.
      toplam += (double(p[0]) + p[1] + p[2]) / (3.0 * 255.0);
      ++opak;
    } else {
      ++saydam;
    }
  }
  if (saydam == 0) return gorsel;
  // Opaque pixels averaging above 0.75 count as light lettering and get the dark ground; otherwise
  // it is white. Testing opak first avoids dividing by zero when no sampled pixel is opaque.
  const double zemin = (opak > 0 && toplam / double(opak) > 0.75) ? kKoyuZemin : 1.0;
  const double z = zemin * 255.0;
  for (std::int64_t i = 0; i < n; ++i) {
    std::uint8_t* p = gorsel.rgba.data() + i * 4;
    const double a = p[3] / 255.0;
    // A white edge pixel of alpha 128 over the dark ground becomes 128 + 25.5 × 0.498, rounded to
    // 141.
    for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::lround(p[c] * a + z * (1.0 - a)));
    p[3] = 255;
  }
  gorsel.alpha = false;
  return gorsel;
}

// satir is the source's row stride in bytes and may exceed w; the result is packed to w per row. A
// null buffer gives an all-white bitmap.
BuFont::Gri BuFont::griAl(std::int64_t w, std::int64_t h, std::int64_t satir,
                          const std::uint8_t* bellek) {
  Gri g{w, h, std::vector<std::uint8_t>(std::size_t(std::max<std::int64_t>(w * h, 0)), 255)};
  if (!bellek) return g;
  for (std::int64_t y = 0; y < h; ++y) {
    std::copy(bellek + y * satir, bellek + y * satir + w, g.p.begin() + y * w);
  }
  return g;
}

// Picks the threshold with the largest between-class variance, updating the dark side's count and
// sum at each step. An empty or single-valued bitmap never scores, so it gets 128.
std::uint8_t BuFont::otsu(const Gri& g) {
  std::array<std::int64_t, 256> sayi{};
  for (std::uint8_t v : g.p) ++sayi[v];
  const std::int64_t toplam = std::int64_t(g.p.size());
  double hepsi = 0;
  for (int t = 0; t < 256; ++t) hepsi += double(t) * double(sayi[t]);
  std::uint8_t sonuc = 128;
  double enIyi = 0;
  std::int64_t wB = 0;
  double sB = 0;
  for (int t = 0; t < 256; ++t) {
    wB += sayi[t];
    sB += double(t) * double(sayi[t]);
    if (wB == 0) continue;
    if (wB == toplam) break;
    const double wF = double(toplam - wB);
    const double mB = sB / double(wB);
    const double mF = (hepsi - sB) / wF;
    const double puan = double(wB) * wF * (mB - mF) * (mB - mF);
    // Strictly greater keeps the lowest of equal thresholds: with only 0 and 255 present, every t
    // from 0 to 254 ties and 0 is returned.
    if (puan > enIyi) {
      enIyi = puan;
      sonuc = std::uint8_t(t);
    }
  }
  return sonuc;
}

BuFont::Gri BuFont::ikile(Gri g) {
  const std::uint8_t esik = otsu(g);
  // The threshold itself goes to ink, as otsu counts t on the dark side.
  for (std::uint8_t& v : g.p) v = v > esik ? 255 : 0;
  return g;
}

namespace {

// True when no byte of the row is ink (below 128), eight bytes at a time.
bool murekkepsiz(const std::uint8_t* satir, std::int64_t w) {
  // A byte is 128 or more exactly when its top bit is set, so one mask tests eight pixels whatever
  // the byte order.
  constexpr std::uint64_t kUstBitler = 0x8080808080808080ull;
  std::int64_t x = 0;
  for (; x + 8 <= w; x += 8) {
    std::uint64_t sekiz;
    // Copied because a row can start at an address not aligned for a 64-bit read.
    std::memcpy(&sekiz, satir + x, 8);
    if ((sekiz & kUstBitler) != kUstBitler) return false;
  }
  for (; x < w; ++x) {
    if (satir[x] < 128) return false;
  }
  return true;
}

}  // namespace

std::optional<BuFont::Kutu> BuFont::kutu(const Gri& g) {
  std::int64_t x0 = g.w, y0 = g.h, x1 = -1, y1 = -1;
  for (std::int64_t y = 0; y < g.h; ++y) {
    const std::uint8_t* satir = g.p.data() + y * g.w;
    if (murekkepsiz(satir, g.w)) continue;
    // Only the columns outside the box so far can widen it.
    std::int64_t ilk = 0;
    while (ilk < std::min(x0, g.w) && satir[ilk] >= 128) ++ilk;
    std::int64_t son = g.w - 1;
    while (son > std::max<std::int64_t>(x1, ilk) && satir[son] >= 128) --son;
    x0 = std::min(x0, ilk);
    // The scan may have stopped at the old edge without meeting ink. With a box over columns 3 to
    // 10 and a row inked only at 5, son ends at 10 on a light pixel and x1 stays.
    if (satir[son] < 128) x1 = std::max(x1, son);
    y0 = std::min(y0, y);
    y1 = y;
  }
  // y1 is still -1 when no row held ink, which also covers an empty bitmap.
  if (y1 < 0) return std::nullopt;
  return Kutu{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<BuFont::Png> BuFont::png(const Gri& g) {
  // The encoder receives a bare pointer without a length, so the buffer must match the dimensions
  // first.
  if (g.w <= 0 || g.h <= 0 || g.p.size() != std::size_t(g.w * g.h)) return std::nullopt;
  return platform::encodeGreyPng(int(g.w), int(g.h), g.p.data());
}

}  // namespace glifora
