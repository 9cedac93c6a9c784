// Loading a catalog: its pieces inflated at once, then one pass over the
// catalog bytes that reads the header and the face records and only skips
// the outlines, which stay as bytes and are read when a glyph is drawn
// (web_dizin_cizim.cpp).
#include "webcatalog/web_dizin.hpp"

#include <algorithm>
#include <limits>

#include "platform/mapped_file.hpp"
#include "platform/parallel.hpp"
#include "platform/raw_inflate.hpp"
#include "platform/utf8.hpp"
#include "webcatalog/web_dizin_baytlari.hpp"

namespace glifora {

namespace {

using web_dizin_baytlari::Okuyucu;

constexpr std::string_view kImza = "GLWD";
// The length is a single byte, so a text takes at most 255 bytes.
std::optional<std::string> metin(Okuyucu& o) {
  const auto uzunluk = o.u8();
  if (!uzunluk) return std::nullopt;
  const auto baytlar = o.baytlar(*uzunluk);
  if (!baytlar) return std::nullopt;
  return duzgunUtf8(*baytlar);
}

}  // namespace

// kodla writes this list into the catalog and each face's glyphs in the same order. Loading uses
// the list stored in the file, not this one.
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
  // The mapping has to last only for this call, since the pieces are inflated into a string that
  // the catalog owns.
  return yukleBaytlar(dosya->bytes());
}

std::shared_ptr<const WebDizin> WebDizin::yukleBaytlar(std::string_view dosya) {
  Okuyucu o(dosya);
  const auto imza = o.baytlar(kImza.size());
  const auto surum = o.u8();
  const auto s = o.u16();
  if (!imza || *imza != kImza || !surum || *surum != SURUM || !s) return nullptr;
  struct Parca {
    std::size_t ham = 0, bas = 0, uzunluk = 0;  // where its catalog bytes go; its stream
  };
  std::vector<Parca> parcalar(*s);
  std::size_t ham = 0;
  // First pass over the length table: pieces of 1000 and 500 bytes get the places 0 and 1000, and
  // ham ends at 1500. As ham never exceeds HAM_SINIRI, the subtraction in the check cannot wrap.
  for (Parca& p : parcalar) {
    const auto hamUzunluk = o.u32();
    const auto uzunluk = o.u32();
    // DEFLATE makes at most 258 bytes of 2 bits: a piece that claims more
    // than that is damaged, and its room is not made.
    if (!hamUzunluk || !uzunluk || *hamUzunluk > HAM_SINIRI - ham ||
        *hamUzunluk > std::uint64_t(*uzunluk) * 1032) {
      return nullptr;
    }
    p = {ham, 0, *uzunluk};
    ham += *hamUzunluk;
  }
  // The streams begin right after the table, so their positions are known only once all pairs are
  // read. bas never passes the end of the file, which keeps the subtraction below from wrapping.
  std::size_t bas = o.konum();
  for (Parca& p : parcalar) {
    if (p.uzunluk > dosya.size() - bas) return nullptr;
    p.bas = bas;
    bas += p.uzunluk;
  }
  std::string baytlar(ham, '\0');
  // One char per piece, not vector<bool>: that packs flags into shared words, and threads setting
  // neighbouring flags would race. The pieces also write to separate ranges of baytlar, so no lock
  // is needed.
  std::vector<char> tamam(parcalar.size(), 0);
  platform::parallelFor(parcalar.size(), [&](std::size_t i) {
    const Parca& p = parcalar[i];
    // A piece ends where the next one starts, and the last one at the total.
    const std::size_t beklenen = (i + 1 < parcalar.size() ? parcalar[i + 1].ham : ham) - p.ham;
    // Straight into its place; a stream that ends early or would go on is damaged.
    std::optional<platform::RawInflate> akis = platform::RawInflate::start(dosya.substr(p.bas, p.uzunluk));
    // The flag stays 0, which fails the whole load after the loop.
    if (!akis) return;
    const platform::RawInflate::Step adim = akis->decode(baytlar.data() + p.ham, beklenen);
    tamam[i] = adim.status == platform::RawInflate::Status::end && adim.produced == beklenen;
  });
  if (std::find(tamam.begin(), tamam.end(), 0) != tamam.end()) return nullptr;
  return cozBaytlar(std::move(baytlar));
}

std::shared_ptr<const WebDizin> WebDizin::cozBaytlar(std::string ham) {
  std::shared_ptr<WebDizin> d(new WebDizin());
  // The bytes move into the object before the reader is made, because the reader only views them
  // and the offsets stored below index ham_.
  d->ham_ = std::move(ham);
  Okuyucu o(d->ham_);
  const auto em = o.u16();
  const auto n = o.u16();
  if (!em || !n) return nullptr;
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
    // The category is read only after the name succeeded, so the single test of tur below covers
    // both.
    auto tur = aile ? metin(o) : std::nullopt;
    const auto agirlik = o.u16();
    const auto stil = o.u8();
    const auto asc = o.u16();
    const auto des = o.u16();
    if (!tur || !agirlik || !stil || (*stil & ~1u) || !asc || !des) return nullptr;
    font.aile = std::move(*aile);
    font.tur = std::move(*tur);
    font.agirlik = *agirlik;
    font.italik = *stil & 1u;
    // Restores the sign of a 16-bit value: 0xFF38 is read as 65336 and becomes -200.
    font.asc = std::int16_t(*asc);
    font.des = std::int16_t(*des);
    font.ilerleme.reserve(*n);
    font.ofs.reserve(*n);
    for (std::size_t i = 0; i < *n; ++i) {
      const auto ilerleme = o.u16();
      const auto uzunluk = ilerleme ? o.leb128() : std::nullopt;
      // Offsets are kept as 32-bit integers, so a position beyond that range fails the load.
      if (!uzunluk || o.konum() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return nullptr;
      }
      font.ilerleme.push_back(*ilerleme);
      // Taken after the length and before the skip, so the offset points at the first command of
      // the outline, where harfYolu starts. ilerleme and ofs stay parallel to harfler_.
      font.ofs.push_back(std::int32_t(o.konum()));
      // The 64-bit length is compared with the catalog size before it is narrowed to size_t.
      if (*uzunluk > d->ham_.size() || !o.baytlar(std::size_t(*uzunluk))) return nullptr;
    }
    d->fontlar_.push_back(std::move(font));
  }
  // If a file lists a character twice, the later position wins.
  for (std::size_t i = 0; i < d->harfler_.size(); ++i) d->harfNo_[d->harfler_[i]] = std::int64_t(i);
  return d;
}

}  // namespace glifora
