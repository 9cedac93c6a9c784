// Reads the names of the fonts a design document uses straight from its
// bytes, without parsing the document's format: PDF font dictionaries
// ("/BaseFont", "/FontName"), XMP font lists ("stFnt:fontName"), PostScript
// structuring comments ("%%DocumentFonts" and kin) and the font sets of
// Photoshop's text engine data ("/FontSet [" and entries with UTF-16 names). A byte search finds the few places where
// such a marker stands; a regular expression anchored at the marker reads a
// short window there. PDF-based files may keep their font dictionaries in
// compressed streams, so the zlib streams that are not images are inflated,
// within fixed limits, and scanned the same way.
//
// The streams of an encrypted PDF that opens without a password are
// decrypted first (pdf_sifre.hpp). Any bytes may be scanned: damaged content,
// or content encrypted under a real password, gives fewer names, never an
// error. Every function is pure and safe on any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::DosyaTarayici {

// Limits on the streams that are inflated.
inline constexpr std::size_t AKIS_EN_KISA = 3;                 // compressed bytes
inline constexpr std::size_t AKIS_EN_UZUN = 49'999'999;        // compressed bytes
inline constexpr std::size_t TOPLAM_BUTCE = 512'000'000;       // inflated bytes in all, then
inline constexpr std::size_t BUTCE_SONRASI_EN_UZUN = 1'000'000;  // only shorter streams
inline constexpr std::size_t ACILIM_SINIRI = 64'000'000;       // inflated bytes of one stream
inline constexpr std::size_t ACILIM_PARCASI = 65'536;          // output chunk, may pass the limit once

// Window lengths read at a marker.
inline constexpr std::size_t PENCERE = 400;
inline constexpr std::size_t FONTSET_PENCERE = 1'000'000;  // read up to the end of the set
inline constexpr std::size_t AKIS_BASLIGI = 600;

// The font names of a document, as UTF-8 text: a PDF name decoded from its
// "#xx" escapes is taken as UTF-8 when its bytes are UTF-8; other bytes above
// ASCII are read as ISO 8859-1.
std::set<std::string> adlar(std::string_view bytes);

// Adds the names the markers in `bytes` give, without inflating anything.
void tara(std::string_view bytes, std::set<std::string>& adlar);

// Inflates each eligible stream of `bytes` in file order and hands it to
// `islev`; each stream's bytes are released before the next is inflated.
void akislar(std::string_view bytes, const std::function<void(std::string_view)>& islev);

// Positions of the non-overlapping occurrences of `igne`, in increasing order.
std::vector<std::size_t> konumlar(std::string_view bytes, std::string_view igne);

// Up to `uzunluk` bytes from `bas`; empty past the end. ISO 8859-1 text is
// the bytes themselves, one character each.
std::string_view pencere(std::string_view bytes, std::size_t bas, std::size_t uzunluk = PENCERE);

// Raw DEFLATE data inflated, stopping once more than `sinir` bytes came out;
// what a damaged stream gave before the damage, or nothing when it gave none.
std::optional<std::string> ac(std::string_view sikistirilmis, std::size_t sinir = ACILIM_SINIRI);

}  // namespace glifora::DosyaTarayici
