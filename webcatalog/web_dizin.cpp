// Loading a catalog: one pass over the inflated bytes that reads the header
// and the family records and only skips the outlines, which stay as bytes
// and are read when a glyph is drawn (web_dizin_cizim.cpp).
#include "webcatalog/web_dizin.hpp"

#include <limits>

#include "platform/mapped_file.hpp"
#include "platform/raw_inflate.hpp"
#include "platform/utf8.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {

namespace {

using web_dizin_baytlari::Okuyucu;

constexpr std::string_view kImza = "GLWD";
constexpr std::uint8_t kSurum = 1;
constexpr std::size_t kParca = std::size_t(1) << 20;

// The inflated bytes; nothing when they are damaged, cut or longer than
// `sinir`.
std::optional<std::string> ac(std::string_view deflate, std::size_t sinir) {
  // The output grows by at most kParca per step, so memory follows what the data really yields and
  // not the bound.
  std::optional<platform::RawInflate> akis = platform::RawInflate::start(deflate);
  if (!akis) return std::nullopt;
  std::string ham;
  for (;;) {
    const std::size_t once = ham.size();
    // One byte past the bound shows whether the data would go on.
    const std::size_t yer = std::min(kParca, sinir + 1 - once);
    // `once` never exceeds `sinir` here, since a longer result has already returned, so the
    // subtraction cannot wrap and at least one byte is offered.
    ham.resize(once + yer);
    const platform::RawInflate::Step adim = akis->decode(ham.data() + once, yer);
    // Cuts off the unfilled tail, so the next step continues right after the last real byte.
    ham.resize(once + adim.produced);
    if (ham.size() > sinir || adim.status == platform::RawInflate::Status::error) {
      return std::nullopt;
    }
    if (adim.status == platform::RawInflate::Status::end) return ham;
  }
}

std::optional<std::string> metin(Okuyucu& o) {
  const auto uzunluk = o.u8();
  if (!uzunluk) return std::nullopt;
  const auto baytlar = o.baytlar(*uzunluk);
  if (!baytlar) return std::nullopt;
  return duzgunUtf8(*baytlar);
}

}  // namespace

const std::vector<std::uint32_t>& WebDizin::HARFLER() {
  static const std::vector<std::uint32_t> harfler = [] {
    const std::u32string metin =
        U" ABC\u00C7DEFG\u011EHI\u0130JKLMNO\u00D6PQRS\u015ETU\u00DCVWXYZ"
        U"abc\u00E7defg\u011Fh\u0131ijklmno\u00F6pqrs\u015Ftu\u00FCvwxyz"
        U"0123456789&.,!?'\u2019\"-\u2013:;()/+@#%$\u20AC\u20BA*";
    return std::vector<std::uint32_t>(metin.begin(), metin.end());
  }();
  return harfler;
}

std::shared_ptr<const WebDizin> WebDizin::yukle(const std::filesystem::path& yol) {
  const std::optional<platform::MappedFile> dosya =
      platform::MappedFile::open(yol.string(), /*populate=*/true);
  if (!dosya) return nullptr;
  // The mapping need only last for this call: the catalog keeps its own inflated copy.
  return yukleBaytlar(dosya->bytes());
}

std::shared_ptr<const WebDizin> WebDizin::yukleBaytlar(std::string_view deflate) {
  std::optional<std::string> ham = ac(deflate, HAM_SINIRI);
  if (!ham) return nullptr;
  return cozBaytlar(std::move(*ham));
}

std::shared_ptr<const WebDizin> WebDizin::cozBaytlar(std::string ham) {
  std::shared_ptr<WebDizin> d(new WebDizin());
  // The bytes must be in place before the reader is made, because it holds a view into ham_ and so
  // do the offsets stored below.
  d->ham_ = std::move(ham);
  Okuyucu o(d->ham_);
  // The header reads run on without checks, as a failed read gives nothing and does not move; the
  // single test below catches any of them before a value is used.
  const auto imza = o.baytlar(kImza.size());
  const auto surum = o.u8();
  const auto em = o.u16();
  const auto n = o.u16();
  if (!imza || *imza != kImza || !surum || *surum != kSurum || !em || !n) return nullptr;
  d->em_ = *em;
  d->harfler_.reserve(*n);
  for (std::size_t i = 0; i < *n; ++i) {
    const auto harf = o.u32();
    if (!harf) return nullptr;
    d->harfler_.push_back(*harf);
  }
  const auto f = o.u16();
  if (!f) return nullptr;
  d->fontlar_.reserve(*f);
  for (std::size_t a = 0; a < *f; ++a) {
    Font font;
    auto aile = metin(o);
    // The category is read only after the name succeeded, so testing `tur` below also covers
    // `aile`.
    auto tur = aile ? metin(o) : std::nullopt;
    const auto agirlik = o.u16();
    const auto asc = o.u16();
    const auto des = o.u16();
    if (!tur || !agirlik || !asc || !des) return nullptr;
    font.aile = std::move(*aile);
    font.tur = std::move(*tur);
    font.agirlik = *agirlik;
    // Reinterprets the 16 bits as signed: 0xFF38 becomes -200, a usual kind of value for a
    // descender.
    font.asc = std::int16_t(*asc);
    font.des = std::int16_t(*des);
    font.ilerleme.reserve(*n);
    font.ofs.reserve(*n);
    for (std::size_t i = 0; i < *n; ++i) {
      const auto ilerleme = o.u16();
      const auto uzunluk = ilerleme ? o.leb128() : std::nullopt;
      // Offsets are stored as 32-bit signed numbers, so a position beyond that range is refused
      // and not cut short.
      if (!uzunluk || o.konum() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return nullptr;
      }
      font.ilerleme.push_back(*ilerleme);
      // Taken after the length and before the skip, so it points at the outline's first byte. An
      // entry is added for characters without a glyph too, which keeps both vectors indexed by
      // character number.
      font.ofs.push_back(std::int32_t(o.konum()));
      // The length is compared as 64 bits first; where size_t is narrower, the cast alone could
      // turn a huge length into a small one that fits.
      if (*uzunluk > d->ham_.size() || !o.baytlar(std::size_t(*uzunluk))) return nullptr;
    }
    d->fontlar_.push_back(std::move(font));
  }
  // Maps each character to its index; if the catalog lists one twice, the later index wins.
  for (std::size_t i = 0; i < d->harfler_.size(); ++i) d->harfNo_[d->harfler_[i]] = std::int64_t(i);
  return d;
}

}  // namespace glifora
