// Reading one PDF object (a number, name, string, array, dictionary,
// reference, boolean or null) from text, for the few dictionaries the
// scanner must understand rather than search: the encryption dictionary and
// the trailer's file identifier. The input is untrusted: nesting is bounded
// and every read stays inside the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::DosyaTarayici {

inline constexpr int PDF_DERINLIK = 16;  // nesting of arrays and dictionaries read

struct PdfDeger {
  enum class Tur { bos, mantik, sayi, dizgi, ad, dizi, sozluk, referans };
  Tur tur = Tur::bos;
  bool mantik = false;
  double sayi = 0;
  std::string metin;  // a string's bytes, or a name without "/" and its #xx escapes decoded
  std::vector<PdfDeger> ogeler;
  std::map<std::string, PdfDeger, std::less<>> alanlar;
  std::int64_t no = 0, nesil = 0;  // of a reference

  // The value under `anahtar` when this is a dictionary that has the key.
  const PdfDeger* alan(std::string_view anahtar) const;
  // A number that is a whole number in [enAz, enCok]; nothing otherwise.
  std::optional<std::int64_t> tamsayi(std::int64_t enAz, std::int64_t enCok) const;
};

// The object that starts at `konum` (after blanks and comments); `konum`
// moves past it. Nothing when the text there is no complete object.
std::optional<PdfDeger> pdfDegerOku(std::string_view metin, std::size_t& konum);

}  // namespace glifora::DosyaTarayici
