// The DaFont index: one half-precision embedding prototype and one row of
// information per family, searched by similarity alone (no outlines ship).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#include <nlohmann/json.hpp>

#include "embedding/font_ag.hpp"
#include "finder/bufont.hpp"
#include "platform/mapped_file.hpp"
#include "platform/regular_file.hpp"
#include "platform/resources.hpp"

namespace glifora {
namespace {

// Values per prototype: the second header field of the file and the step from one family to the
// next in P.
constexpr std::uint32_t kBoyut = 128;

// Reads four bytes, lowest first, independent of the machine's byte order and of alignment. There
// is no bounds test: the caller must make sure that i + 4 bytes exist.
std::uint32_t u32(std::string_view b, std::size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + i);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace

float BuFont::yarim(std::uint16_t h) {
  const std::uint32_t s = std::uint32_t(h >> 15) << 31;
  const std::uint32_t e = (h >> 10) & 0x1F;
  const std::uint32_t m = h & 0x3FF;
  // Exponent 31 means infinity or NaN; the mantissa bits are carried over so that a NaN stays a
  // NaN.
  if (e == 31) return std::bit_cast<float>(s | 0x7F800000u | (m << 13));
  // Without an exponent the value is m × 2^-24, with no implied leading 1. Otherwise the bias of
  // 15 comes off: 0x3800 has e = 14 and m = 0, which gives 0.5.
  const float buyukluk = e == 0 ? std::ldexp(float(m), -24)
                                : std::ldexp(1.0f + float(m) / 1024.0f, int(e) - 15);
  return s ? -buyukluk : buyukluk;
}

std::uint16_t BuFont::yarimYap(float x) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  const std::uint16_t s = std::uint16_t((b >> 16) & 0x8000);
  const std::uint32_t e = (b >> 23) & 0xFF;
  std::uint32_t m = b & 0x7FFFFF;
  // The 0x200 bit keeps a NaN's mantissa from becoming 0 when its low 13 bits are dropped, which
  // would turn it into infinity.
  if (e == 0xFF) return std::uint16_t(s | 0x7C00 | (m ? 0x200 | (m >> 13) : 0));
  // Moves the exponent from bias 127 to bias 15: 1.0 has e = 127 and gets 15, while 65536 gets 31
  // and becomes infinity.
  const int ustel = int(e) - 127 + 15;
  if (ustel >= 31) return std::uint16_t(s | 0x7C00);
  if (ustel <= 0) {  // subnormal or zero
    // Below 2^-25, less than half the smallest subnormal, only a signed zero is left. Float zeros
    // and subnormals also leave here, before the implied leading bit is added.
    if (ustel < -10) return s;
    m |= 0x800000;
    // For 2^-15 ustel is 0 and the shift 14, so 0x800000 becomes 512, and 512 × 2^-24 is 2^-15
    // again.
    const int kayma = 14 - ustel;
    std::uint32_t h = m >> kayma;
    const std::uint32_t kalan = m & ((1u << kayma) - 1), yari = 1u << (kayma - 1);
    if (kalan > yari || (kalan == yari && (h & 1))) ++h;
    return std::uint16_t(s | h);
  }
  std::uint32_t h = (std::uint32_t(ustel) << 10) | (m >> 13);
  // The 13 dropped bits decide the rounding. 1 + 2^-11 leaves exactly 0x1000, a tie, and the even
  // 0x3C00 stays.
  const std::uint32_t kalan = m & 0x1FFF;
  if (kalan > 0x1000 || (kalan == 0x1000 && (h & 1))) ++h;  // may carry into the exponent
  return std::uint16_t(s | h);
}

// P must hold n × 128 values and bilgi one row per family; with a shorter P or another row count,
// dafontYukle refuses the pair.
bool BuFont::dafontYaz(const DaFontDizin& dizin, const std::string& protoYolu,
                       const std::string& bilgiYolu) {
  std::string b = "DFP1";
  // The count and the prototype length follow the tag, low byte first, so the values start at byte
  // 12.
  for (std::uint32_t x : {std::uint32_t(dizin.n), kBoyut}) {
    for (int k = 0; k < 4; ++k) b += char((x >> (8 * k)) & 0xFF);
  }
  for (float x : dizin.P) {
    const std::uint16_t h = yarimYap(x);
    b += char(h & 0xFF);
    b += char(h >> 8);
  }
  // Invalid UTF-8 in a row is replaced, as dump would otherwise throw.
  const std::string bilgi = nlohmann::json(dizin.bilgi).dump(-1, ' ', false,
                                                             nlohmann::json::error_handler_t::replace);
  return platform::writeFileAtomically(protoYolu, b) &&
         platform::writeFileAtomically(bilgiYolu, bilgi + "\n");
}

std::optional<BuFont::DaFontDizin> BuFont::dafontYukle(const std::string& protoYolu,
                                                       const std::string& bilgiYolu) {
  const auto proto = platform::MappedFile::open(protoYolu, true);
  const auto bilgiDosyasi = platform::MappedFile::open(bilgiYolu, true);
  if (!proto || !bilgiDosyasi) return std::nullopt;
  const std::string_view b = proto->bytes();
  // This comes before the header reads at 4 and 8, which need 12 bytes. A header without values is
  // refused too, so an index of no families does not load.
  if (b.size() <= 12 || b.substr(0, 4) != "DFP1") return std::nullopt;

  DaFontDizin d;
  // With exceptions turned off, damaged JSON gives a discarded value, which is not an array and
  // fails the next test.
  const auto json = nlohmann::json::parse(bilgiDosyasi->bytes(), nullptr, false);
  if (!json.is_array()) return std::nullopt;
  for (const auto& satir : json) {
    if (!satir.is_array()) return std::nullopt;
    std::vector<std::string> dizeler;
    for (const auto& x : satir) {
      if (!x.is_string()) return std::nullopt;
      dizeler.push_back(x.get<std::string>());
    }
    d.bilgi.push_back(std::move(dizeler));
  }

  // The 64-bit arithmetic keeps the size from overflowing once boyut is known to be 128. Three
  // families need 12 + 3 × 256 = 780 bytes; extra bytes at the end are ignored.
  const std::uint64_t n = u32(b, 4), boyut = u32(b, 8);
  if (boyut != kBoyut || d.bilgi.size() != n || b.size() < 12 + n * boyut * 2) return std::nullopt;
  d.n = std::int64_t(n);
  d.P.resize(n * boyut);
  for (std::size_t i = 0; i < d.P.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + 12 + 2 * i);
    d.P[i] = yarim(std::uint16_t(p[0] | p[1] << 8));
  }
  return d;
}

float BuFont::dfPay() {
  // Read once per process, so later changes to the environment have no effect. dafontAra does not
  // add it; its scores are plain similarities.
  static const float pay = FontAg::sayiOku(std::getenv("FONTAG_DF"), -0.25f);
  return pay;
}

std::shared_ptr<const BuFont::DaFontDizin> BuFont::dafontD() {
  // Held during loading, so simultaneous first callers wait for one load. The mutex is not
  // recursive: do not call this while holding kilit.
  std::lock_guard kilitli(kilit);
  if (!dafont) {
    const auto kaynak = platform::resourceDir();
    auto d = dafontYukle((kaynak / "dafont.bin").string(), (kaynak / "dafont_bilgi.json").string());
    // A failed load is stored as a null pointer, which still fills the optional, so it is not
    // tried again.
    dafont = d ? std::make_shared<const DaFontDizin>(std::move(*d)) : nullptr;
  }
  return *dafont;
}

std::vector<std::pair<std::int64_t, float>> BuFont::dafontAra(const std::vector<float>& q,
                                                             std::int64_t adet) {
  const auto d = dafontD();
  std::vector<std::pair<std::int64_t, float>> sonuc;
  if (!d || adet <= 0) return sonuc;
  std::vector<float> puan(std::size_t(d->n), YOK);
  for (std::int64_t i = 0; i < d->n; ++i) {
    const float* p = d->P.data() + i * kBoyut;
    double nokta = 0, kare = 0;
    for (std::size_t j = 0; j < kBoyut; ++j) {
      // A query shorter than 128 values is filled up with zeros; values beyond that are ignored.
      nokta += double(j < q.size() ? q[j] : 0.0f) * p[j];
      kare += double(p[j]) * p[j];
    }
    // Only the prototype's length is divided out, so the score is a cosine when q has length 1. A
    // dot product of 0.4 with kare 0.64 gives 0.4 / 0.8 = 0.5. Zero prototypes keep YOK and avoid
    // a division by zero.
    if (kare > 0.5) puan[i] = float(nokta / std::sqrt(kare));
  }
  std::vector<std::int64_t> sira(puan.size());
  std::iota(sira.begin(), sira.end(), 0);
  // Being stable, the sort leaves families with equal scores in index order.
  std::stable_sort(sira.begin(), sira.end(), [&](auto a, auto b) { return puan[a] > puan[b]; });
  for (std::int64_t i : sira) {
    if (std::int64_t(sonuc.size()) >= adet) break;
    // Families without a score are passed over, so fewer than adet may come back.
    if (puan[i] > YOK) sonuc.emplace_back(i, puan[i]);
  }
  return sonuc;
}

}  // namespace glifora
