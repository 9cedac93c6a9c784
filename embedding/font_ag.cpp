/*
 * Turns lettering in a grey image into unit vectors for comparing type designs. satir cuts and
 * rescales the boxed line, pencereler slices the strip into fixed-size windows, gomHer runs them
 * through the network in batches, and birimToplam folds the results into one vector. sorguGom and
 * prototipler both take that route, with different margins and window limits. The state they share
 * is the network pointer, which hazir sets at most once under a lock; gomHer calls hazir before
 * using it, so callers need no separate loading step.
 */
#include "embedding/font_ag.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/parallel.hpp"
#include "platform/resources.hpp"

namespace glifora {
namespace fs = std::filesystem;

// A font is drawn once per text, so editing this list changes the prototypes and how they compare
// with query vectors.
const std::array<std::string_view, 5> FontAg::ORNEK = {
    "Hamburgefonts", "Roadster Quiz", "jewel bloxy", "BRAVE KING", "Sphinx 2048"};

namespace {

constexpr std::size_t PARTI = 64;        // windows per network run
// Bounds the windows held in memory: 150 fonts × 5 texts × at most 4 windows is 3000, about 147 MB
// of floats.
constexpr std::size_t FONT_PARTISI = 150;  // fonts drawn before one network pass

std::int64_t yuvarla(double x) { return static_cast<std::int64_t>(std::round(x)); }

// Sums vectors [bas, son) and scales the sum to length 1. The 1e-9 keeps an all-zero sum, or an
// empty range, from dividing by zero; the result is then all zeros.
FontAg::Vektor birimToplam(const std::vector<FontAg::Vektor>& vektorler, std::size_t bas,
                           std::size_t son) {
  FontAg::Vektor toplam(FontAg::BOYUT, 0.0f);
  for (std::size_t i = bas; i < son; ++i) {
    for (std::size_t j = 0; j < toplam.size(); ++j) toplam[j] += vektorler[i][j];
  }
  double kare = 0;
  for (float x : toplam) kare += double(x) * x;
  const double bolen = std::sqrt(kare) + 1e-9;
  for (float& x : toplam) x = static_cast<float>(x / bolen);
  return toplam;
}

// Touches only ASCII a to z, so the bytes of multi-byte UTF-8 characters pass through unchanged.
std::string buyukHarf(std::string_view s) {
  std::string b(s);
  for (char& c : b) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return b;
}

// Counts characters, not bytes: UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a
// two-byte letter counts once.
std::int64_t harfSayisi(std::string_view s) {
  return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
}

}  // namespace

FontAg& FontAg::shared() {
  // The model path is fixed at the first call; later changes to the environment do not reach this
  // instance.
  static FontAg ornek(varsayilanModel());
  return ornek;
}

FontAg::FontAg(fs::path modelYolu) : modelYolu_(std::move(modelYolu)) {}

fs::path FontAg::varsayilanModel() {
  // A variable set to an empty string counts as unset.
  if (const char* yol = std::getenv("FONTAG_MODEL"); yol && *yol) return yol;
  return platform::resourceDir() / "fontag.onnx";
}

float FontAg::agPay() {
  static const float pay = sayiOku(std::getenv("FONTAG_PAY"), 1.0f);
  return pay;
}

float FontAg::sayiOku(const char* deger, float varsayilan) {
  if (!deger || !*deger) return varsayilan;
  char* son = nullptr;
  // The whole string must be consumed: "2x" stops at the x and yields the default. Infinities, NaN
  // and overflowing numbers are turned away by isfinite.
  const float x = std::strtof(deger, &son);
  return *son == '\0' && std::isfinite(x) ? x : varsayilan;
}

bool FontAg::hazir() {
  std::lock_guard kilit(kilit_);
  if (!yuklendi_) {
    // Set before the attempt, so a missing or unloadable file is not tried again on later calls.
    // Concurrent first callers wait on the lock until the load has finished.
    yuklendi_ = true;
    // Without a file the vision module (OpenCV and the rest) is not loaded at all.
    std::error_code hata;
    if (fs::is_regular_file(modelYolu_, hata)) {
      model_ = platform::EmbeddingNetwork::load(modelYolu_.string());
    }
  }
  return model_ != nullptr;
}

std::optional<FontAg::Serit> FontAg::satir(const Gri& g, Kutu k, std::int64_t pay) {
  const std::int64_t x0 = std::max<std::int64_t>(0, k.x - pay);
  const std::int64_t y0 = std::max<std::int64_t>(0, k.y - pay);
  const std::int64_t x1 = std::min(k.x + k.w + pay, g.w);
  const std::int64_t y1 = std::min(k.y + k.h + pay, g.h);
  const std::int64_t cw = x1 - x0, ch = y1 - y0;
  if (cw < 2 || ch < 2) return std::nullopt;
  // Keeps the aspect ratio at height 64, with at least 8 columns: a 14 × 104 cut gives 64 × 14 /
  // 104 ≈ 8.6, so 9.
  const std::int64_t sw = std::max<std::int64_t>(8, yuvarla(64.0 * double(cw) / double(ch)));
  if (sw > 19999) return std::nullopt;
  auto kaynak = [&](std::int64_t r, std::int64_t c) {
    return double(g.p[(y0 + r) * g.w + x0 + c]) / 255.0;
  };
  const double sy = double(ch) / H, sx = double(cw) / double(sw);
  Serit s{std::vector<float>(std::size_t(H * sw)), sw};
  // Both scales must shrink. A 7 × 100 cut is raised to 8 columns, so sx is 0.875 while sy is
  // 1.5625, and it is interpolated instead.
  if (sy >= 1 && sx >= 1) {
    // Shrinking both ways: the mean of each cell's block, from an integral image.
    std::vector<double> integral(std::size_t((ch + 1) * (cw + 1)), 0.0);
    // Entry (r + 1, c + 1) holds the sum of all pixels up to row r and column c. The extra zero
    // row and column let blocks at the top or left edge use the same four-corner formula.
    for (std::int64_t r = 0; r < ch; ++r) {
      double satirToplami = 0;
      for (std::int64_t c = 0; c < cw; ++c) {
        satirToplami += kaynak(r, c);
        integral[(r + 1) * (cw + 1) + c + 1] = integral[r * (cw + 1) + c + 1] + satirToplami;
      }
    }
    // Source range [bas, son) of output cell i, rounded outwards so neighbouring blocks may
    // overlap: at scale 1.625, cell 0 covers [0, 2) and cell 1 covers [1, 4). The cap at n stops
    // rounding from running past the image.
    auto sinir = [](std::int64_t i, double olcek, std::int64_t n) {
      const auto bas = static_cast<std::int64_t>(std::floor(double(i) * olcek));
      const auto son = static_cast<std::int64_t>(std::ceil(double(i + 1) * olcek));
      return std::pair{bas, std::min(std::max(son, bas + 1), n)};
    };
    for (std::int64_t r = 0; r < H; ++r) {
      const auto [r0, r1] = sinir(r, sy, ch);
      for (std::int64_t c = 0; c < sw; ++c) {
        const auto [c0, c1] = sinir(c, sx, cw);
        const double alan = double((r1 - r0) * (c1 - c0));
        const double toplam = integral[r1 * (cw + 1) + c1] - integral[r0 * (cw + 1) + c1] -
                              integral[r1 * (cw + 1) + c0] + integral[r0 * (cw + 1) + c0];
        s.a[r * sw + c] = static_cast<float>(alan > 0 ? toplam / alan : 1.0);
      }
    }
  } else {
    for (std::int64_t r = 0; r < H; ++r) {
      // Maps cell centres to pixel centres, hence the two halves. At sy = 0.5, row 1 reads from
      // 0.25, while row 0 would fall at −0.25 and is clamped to the edge pixel.
      const double v = std::clamp((double(r) + 0.5) * sy - 0.5, 0.0, double(ch - 1));
      const auto r0 = static_cast<std::int64_t>(std::floor(v));
      const std::int64_t r1 = std::min(r0 + 1, ch - 1);
      const double fy = v - double(r0);
      for (std::int64_t c = 0; c < sw; ++c) {
        const double u = std::clamp((double(c) + 0.5) * sx - 0.5, 0.0, double(cw - 1));
        const auto c0 = static_cast<std::int64_t>(std::floor(u));
        const std::int64_t c1 = std::min(c0 + 1, cw - 1);
        const double fx = u - double(c0);
        s.a[r * sw + c] = static_cast<float>(
            (1 - fy) * ((1 - fx) * kaynak(r0, c0) + fx * kaynak(r0, c1)) +
            fy * ((1 - fx) * kaynak(r1, c0) + fx * kaynak(r1, c1)));
      }
    }
  }
  // Contrast stretch between the 2nd and 98th percentiles.
  std::vector<float> sirali = s.a;
  std::sort(sirali.begin(), sirali.end());
  const std::size_t n = sirali.size();
  float lo = sirali[n * 2 / 100], hi = sirali[std::min(n * 49 / 50, n - 1)];
  // A spread under about ten grey levels is too small to stretch by percentiles, so the full range
  // is used. The added 0.004 keeps the divisor above zero when all values are equal.
  if (hi - lo < 0.04f) {
    lo = sirali.front();
    hi = sirali.back() + 0.004f;
  }
  for (float& x : s.a) x = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return s;
}

std::vector<FontAg::Pencere> FontAg::pencereler(const Serit& s, std::int64_t adim,
                                                std::int64_t enCok) {
  std::vector<Pencere> sonuc;
  // A strip no wider than a window is centred in one window, with paper (1.0) on both sides.
  if (s.w <= WIN) {
    Pencere p(std::size_t(H * WIN), 1.0f);
    const std::int64_t bas = (WIN - s.w) / 2;
    for (std::int64_t r = 0; r < H; ++r) {
      std::copy_n(s.a.begin() + r * s.w, s.w, p.begin() + r * WIN + bas);
    }
    sonuc.push_back(std::move(p));
    return sonuc;
  }
  std::vector<std::int64_t> baslar;
  // The step is raised to at least 1, or a zero adim would loop forever.
  for (std::int64_t b = 0; b <= s.w - WIN; b += std::max<std::int64_t>(1, adim)) baslar.push_back(b);
  // Adds a window flush with the right end when the steps miss it: width 500 with step 96 gives 0,
  // 96, 192, 288 and then 308.
  if (baslar.back() < s.w - WIN) baslar.push_back(s.w - WIN);
  if (std::int64_t(baslar.size()) > enCok && enCok >= 2) {
    const auto adet = std::int64_t(baslar.size());
    std::vector<std::int64_t> secilen;
    // Picks evenly spread starts and keeps the first and last. Five starts cut to four take
    // indices 0, 1, 2 and 4.
    for (std::int64_t k = 0; k < enCok; ++k) secilen.push_back(baslar[(adet - 1) * k / (enCok - 1)]);
    baslar = std::move(secilen);
  }
  for (std::int64_t b : baslar) {
    Pencere p(std::size_t(H * WIN));
    for (std::int64_t r = 0; r < H; ++r) {
      std::copy_n(s.a.begin() + r * s.w + b, WIN, p.begin() + r * WIN);
    }
    sonuc.push_back(std::move(p));
  }
  return sonuc;
}

// Results keep the order of the windows, which prototipler relies on to split them by font. One
// failed run discards the whole call.
std::optional<std::vector<FontAg::Vektor>> FontAg::gomHer(const std::vector<Pencere>& pencereler) {
  if (!hazir()) return std::nullopt;
  std::vector<Vektor> sonuc;
  sonuc.reserve(pencereler.size());
  for (std::size_t bas = 0; bas < pencereler.size(); bas += PARTI) {
    const std::size_t n = std::min(PARTI, pencereler.size() - bas);
    std::vector<float> girdi;
    girdi.reserve(n * H * WIN);
    for (std::size_t i = bas; i < bas + n; ++i) {
      girdi.insert(girdi.end(), pencereler[i].begin(), pencereler[i].end());
    }
    const auto cikti = model_->run(girdi, int(n), int(H), int(WIN));
    // The output must divide evenly among the windows and hold at least 128 values for each; if
    // there are more, the first 128 are kept.
    if (!cikti || cikti->size() < n * BOYUT || cikti->size() % n != 0) return std::nullopt;
    const std::size_t k = cikti->size() / n;
    for (std::size_t i = 0; i < n; ++i) {
      sonuc.emplace_back(cikti->begin() + i * k, cikti->begin() + i * k + BOYUT);
    }
  }
  return sonuc;
}

std::optional<FontAg::Vektor> FontAg::gom(const std::vector<Pencere>& pencereler) {
  if (pencereler.empty()) return std::nullopt;
  const auto vektorler = gomHer(pencereler);
  if (!vektorler) return std::nullopt;
  return birimToplam(*vektorler, 0, vektorler->size());
}

std::optional<FontAg::Vektor> FontAg::sorguGom(const Gri& g, Kutu k) {
  if (!hazir()) return std::nullopt;  // no strip to cut for nothing
  // The two rules meet at height 24, where 24 / 12 is also 2; a box 60 high gets 5.
  const std::int64_t pay = k.h < 24 ? 2 : k.h / 12;
  const auto serit = satir(g, k, pay);
  if (!serit) return std::nullopt;
  return gom(pencereler(*serit, 96, 8));
}

std::vector<std::optional<FontAg::Vektor>> FontAg::prototipler(std::size_t n, const Cizici& ciz) {
  std::vector<std::optional<Vektor>> sonuc(n);
  if (!hazir()) return sonuc;
  for (std::size_t bas = 0; bas < n; bas += FONT_PARTISI) {
    const std::size_t adet = std::min(FONT_PARTISI, n - bas);
    std::vector<std::vector<Pencere>> fontPencereleri(adet);
    // Each job writes only to its own slot j, so the drawing threads need no lock.
    platform::parallelFor(adet, [&](std::size_t j) {
      const std::size_t i = bas + j;
      const auto kucuk = ciz(i, "abcdefghijklmnopqrstuvwxyz");
      // With six or more lowercase letters missing, or no drawing at all, the samples are set in
      // capitals instead.
      const bool kucukVar = kucuk && kucuk->eksik < 6;
      for (std::string_view ornek : ORNEK) {
        const std::string metin = kucukVar ? std::string(ornek) : buyukHarf(ornek);
        const auto cizim = ciz(i, metin);
        // Skips a sample lacking a third or more of its characters: "Sphinx 2048" has 11, so 3
        // missing is accepted and 4 is not.
        if (!cizim || 3 * cizim->eksik >= harfSayisi(metin) || !cizim->kutu) continue;
        const auto serit = satir({cizim->w, cizim->h, cizim->p.data()}, *cizim->kutu, 5);
        if (!serit) continue;
        for (auto& p : pencereler(*serit, 96, 4)) fontPencereleri[j].push_back(std::move(p));
      }
    });
    std::vector<Pencere> hepsi;
    // Running offsets into hepsi: fonts with 4, 0 and 3 windows give 0, 4, 4, 7. Equal neighbours
    // mark a font without windows, whose result stays empty.
    std::vector<std::size_t> sinir{0};
    for (auto& p : fontPencereleri) {
      for (auto& w : p) hepsi.push_back(std::move(w));
      sinir.push_back(hepsi.size());
    }
    if (hepsi.empty()) continue;
    const auto vektorler = gomHer(hepsi);
    // A failed network pass costs only this batch its prototypes; the next batch is still tried.
    if (!vektorler) continue;
    for (std::size_t j = 0; j < adet; ++j) {
      if (sinir[j + 1] > sinir[j]) sonuc[bas + j] = birimToplam(*vektorler, sinir[j], sinir[j + 1]);
    }
  }
  return sonuc;
}

float FontAg::kos(const std::vector<float>& a, const std::vector<float>& b) {
  // Extra entries of the longer vector are ignored, and an empty vector gives 0.
  const std::size_t n = std::min(a.size(), b.size());
  double toplam = 0;
  for (std::size_t i = 0; i < n; ++i) toplam += double(a[i]) * b[i];
  return static_cast<float>(toplam);
}

}  // namespace glifora
