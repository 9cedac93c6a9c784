/*
 * Turns the raw name records of a FreeType face into UTF-8 text. A lookup scans the face's records
 * once, ranks those with the wanted id by platform, encoding and language, and decodes only the
 * winner, as UTF-16BE or Mac Roman. The ranking and the decoding share one test for UTF-16, so a
 * record is never ranked as one encoding and read as the other.
 */
#include "platform/sfnt_names.hpp"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "platform/utf8.hpp"

namespace glifora::platform {
namespace {

std::string fromUtf16be(const FT_Byte* s, FT_UInt length) {
  std::string out;
  // The bound needs a whole two-byte unit, so a stray last byte is dropped and a length of 0 or 1
  // gives an empty string.
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t c = char32_t(s[i]) << 8 | s[i + 1];
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
      char32_t low = char32_t(s[i + 2]) << 8 | s[i + 3];
      if (low >= 0xDC00 && low < 0xE000) {
        // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // Only the high surrogate is replaced; i stays put, so the unit after it is still decoded
        // by itself.
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c != 0) utf8Ekle(out, c);  // some fonts pad names with NULs
  }
  return out;
}

// The upper half of Mac OS Roman, 0x80 to 0xFF.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

std::string fromMacRoman(const FT_Byte* s, FT_UInt length) {
  std::string out;
  for (FT_UInt i = 0; i < length; ++i) {
    if (s[i] == 0) continue;
    utf8Ekle(out, s[i] < 0x80 ? char32_t(s[i]) : char32_t(kMacRoman[s[i] - 0x80]));
  }
  return out;
}


bool isUtf16Record(const FT_SfntName& r) {
  return r.platform_id == TT_PLATFORM_APPLE_UNICODE ||
         (r.platform_id == TT_PLATFORM_MICROSOFT &&
          (r.encoding_id == TT_MS_ID_SYMBOL_CS || r.encoding_id == TT_MS_ID_UNICODE_CS ||
           r.encoding_id == TT_MS_ID_UCS_4));
}

// 0 best; -1 for records we cannot decode.
int namePreference(const FT_SfntName& r) {
  if (isUtf16Record(r)) {
    bool usEnglish = r.platform_id == TT_PLATFORM_MICROSOFT &&
                     r.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES;
    return usEnglish ? 0 : 1;
  }
  if (r.platform_id == TT_PLATFORM_MACINTOSH && r.encoding_id == TT_MAC_ID_ROMAN) {
    return r.language_id == TT_MAC_LANGID_ENGLISH ? 2 : 3;
  }
  // Other Microsoft encodings and non-Roman Mac scripts end here.
  return -1;
}

}  // namespace

std::string fromLatin1(const char* s) {
  std::string out;
  // Without the cast to an unsigned byte, a signed char such as 0xE9 would widen to 0xFFFFFFE9.
  for (; s && *s; ++s) utf8Ekle(out, char32_t(std::uint8_t(*s)));
  return out;
}

std::string sfntName(FT_Face face, FT_UShort nameId) {
  FT_SfntName best{};
  int bestPreference = -1;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName r;
    if (FT_Get_Sfnt_Name(face, i, &r) != 0 || r.name_id != nameId || r.string_len == 0) continue;
    int preference = namePreference(r);
    // A tie keeps the earlier record, so the font's own order decides between equals.
    if (preference < 0 || (bestPreference >= 0 && preference >= bestPreference)) continue;
    // This copies the record's fields, not its bytes: string still points into memory the face
    // owns, so decoding must happen while the face lives.
    best = r;
    bestPreference = preference;
  }
  if (bestPreference < 0) return "";
  return isUtf16Record(best) ? fromUtf16be(best.string, best.string_len)
                             : fromMacRoman(best.string, best.string_len);
}

std::string firstName(FT_Face face, FT_UShort preferred, FT_UShort fallback) {
  std::string name = sfntName(face, preferred);
  // A preferred record that decodes to nothing, such as one of only NULs, also leads to the
  // fallback.
  return name.empty() ? sfntName(face, fallback) : name;
}

}  // namespace glifora::platform
