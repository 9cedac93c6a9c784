/*
 * Answers questions about code points from ICU's property tables. The two counting functions tally
 * in a map keyed by ICU's enum value, turn the tallies into named entries and share one sort
 * order. The others look at a single character or script code, and values past U+10FFFF are sorted
 * out before ICU is asked.
 */
#include "platform/unicode_properties.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <map>

namespace glifora::platform {
namespace {

// ICU's long property names join words with underscores.
std::string spaced(const char* name) {
  std::string s = name ? name : "";
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// Checked before the cast to ICU's signed UChar32, where 0xFFFFFFFF would turn into -1. Surrogates
// pass.
bool isCodePoint(char32_t c) { return c <= 0x10FFFF; }

std::vector<CharacterCount> mostFirst(std::vector<CharacterCount> counts) {
  // Blocks all have an empty code, so their ties fall through to the name; with 5 characters each,
  // "Grek" comes before "Latn".
  std::sort(counts.begin(), counts.end(), [](const CharacterCount& a, const CharacterCount& b) {
    if (a.count != b.count) return a.count > b.count;
    return a.code != b.code ? a.code < b.code : a.name < b.name;
  });
  return counts;
}

}  // namespace

std::vector<CharacterCount> countScripts(const std::vector<char32_t>& characters) {
  std::map<int, std::int64_t> byScript;
  // A character listed twice counts twice.
  for (char32_t c : characters) {
    if (!isCodePoint(c)) continue;
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(c), &error);
    if (U_SUCCESS(error)) ++byScript[script];
  }
  std::vector<CharacterCount> counts;
  for (const auto& [script, count] : byScript) {
    const UScriptCode code = UScriptCode(script);
    const char* shortName = uscript_getShortName(code);
    counts.push_back({shortName ? shortName : "", spaced(uscript_getName(code)), count});
  }
  return mostFirst(std::move(counts));
}

std::vector<CharacterCount> countBlocks(const std::vector<char32_t>& characters) {
  std::map<int, std::int64_t> byBlock;
  for (char32_t c : characters) {
    if (!isCodePoint(c)) continue;
    const UBlockCode block = ublock_getCode(UChar32(c));
    if (block != UBLOCK_NO_BLOCK && block != UBLOCK_INVALID_CODE) ++byBlock[block];
  }
  std::vector<CharacterCount> counts;
  for (const auto& [block, count] : byBlock) {
    counts.push_back({"", spaced(u_getPropertyValueName(UCHAR_BLOCK, block, U_LONG_PROPERTY_NAME)), count});
  }
  return mostFirst(std::move(counts));
}

bool isSharedScript(const std::string& code) {
  return code == "Zyyy" || code == "Zinh" || code == "Zzzz";
}

std::string scriptCode(char32_t c) {
  UErrorCode error = U_ZERO_ERROR;
  // Past the range, `error` stays at zero, so the unknown script's short name is looked up like
  // any other.
  const UScriptCode script = isCodePoint(c) ? uscript_getScript(UChar32(c), &error) : USCRIPT_UNKNOWN;
  const char* shortName = U_SUCCESS(error) ? uscript_getShortName(script) : nullptr;
  return shortName ? shortName : "Zzzz";
}

std::string characterName(char32_t c) {
  if (!isCodePoint(c)) return "";
  char name[256];
  // A character without a Unicode name gives length 0 in the first round, and the second fetches
  // its label. A result that fills the buffer is not accepted.
  for (UCharNameChoice choice : {U_UNICODE_CHAR_NAME, U_EXTENDED_CHAR_NAME}) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(c), choice, name, sizeof name, &error);
    if (U_SUCCESS(error) && length > 0 && length < int32_t(sizeof name)) return std::string(name, std::size_t(length));
  }
  return "";
}

bool standsAlone(char32_t c) {
  if (!isCodePoint(c)) return false;
  // Decided by general category alone; whatever is not listed, private use included, counts as
  // visible.
  switch (u_charType(UChar32(c))) {
    case U_UNASSIGNED:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
      return false;
    default:
      return true;
  }
}

}  // namespace glifora::platform
