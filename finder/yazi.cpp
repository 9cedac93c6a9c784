/*
 * Cluster boundaries are UTF-16 offsets, so the text is cut in ICU's UTF-16 form and the pieces
 * are converted back to UTF-8. The functions share no state. Both cluster cutters use the root
 * locale, so the user's language does not affect the cuts.
 */
#include "finder/yazi.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace glifora::yazi {

std::string kirp(std::string_view metin) {
  const auto bosluk = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t bas = 0, son = metin.size();
  while (bas < son && bosluk(metin[bas])) ++bas;
  while (son > bas && bosluk(metin[son - 1])) --son;
  return std::string(metin.substr(bas, son - bas));
}

std::u16string utf16(std::string_view metin) {
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), int32_t(metin.size())));
  return std::u16string(u.getBuffer(), std::size_t(u.length()));
}

std::string bas(std::string_view metin, std::size_t n) {
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), int32_t(metin.size())));
  UErrorCode hata = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> kesici(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), hata));
  // Without an iterator the text comes back uncut, however small `n` is.
  if (U_FAILURE(hata) || !kesici) return std::string(metin);
  kesici->setText(u);
  int32_t son = kesici->first();
  // With n = 0 `son` stays 0 and the result is empty; past the end it stays at the last boundary.
  // For "e", U+0301, "x" and n = 1 the first step gives 2, which keeps the accent with its letter.
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t sonraki = kesici->next();
    if (sonraki == icu::BreakIterator::DONE) break;
    son = sonraki;
  }
  std::string sonuc;
  u.tempSubStringBetween(0, son).toUTF8String(sonuc);
  return sonuc;
}

std::vector<std::string> harfler(std::string_view metin) {
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), int32_t(metin.size())));
  UErrorCode hata = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> kesici(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), hata));
  std::vector<std::string> sonuc;
  if (U_FAILURE(hata) || !kesici) return sonuc;
  kesici->setText(u);
  int32_t bas = kesici->first();
  for (int32_t son = kesici->next(); son != icu::BreakIterator::DONE; bas = son, son = kesici->next()) {
    // The first code point decides for the whole cluster. Both tests are needed: u_isWhitespace
    // leaves out no-break spaces such as U+00A0, which u_isUWhiteSpace accepts.
    if (u_isWhitespace(u.char32At(bas)) || u_isUWhiteSpace(u.char32At(bas))) continue;
    std::string harf;
    u.tempSubStringBetween(bas, son).toUTF8String(harf);
    sonuc.push_back(std::move(harf));
  }
  return sonuc;
}

}  // namespace glifora::yazi
