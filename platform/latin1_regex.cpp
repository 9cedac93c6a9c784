/*
 * Compiles an ICU pattern once, then runs it over byte strings by widening each byte to one UTF-16
 * unit. The constructor fills `compiled_`, and every search builds its own text and matcher from
 * it, so concurrent searches share nothing but the pattern.
 */
#include "platform/latin1_regex.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdlib>

namespace glifora::platform {

struct Latin1Regex::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

Latin1Regex::Latin1Regex(std::string_view pattern) : compiled_(std::make_unique<Compiled>()) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  compiled_->pattern.reset(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
      0, where, status));
  if (U_FAILURE(status)) std::abort();
}

Latin1Regex::Latin1Regex(Latin1Regex&&) noexcept = default;
Latin1Regex::~Latin1Regex() = default;

std::optional<std::string_view> Latin1Regex::firstGroup(std::string_view text) const {
  // Windows are short (a few hundred bytes); widen them by hand, which is
  // much cheaper than a charset converter.
  icu::UnicodeString wide;
  const auto length = static_cast<int32_t>(text.size());
  char16_t* buffer = wide.getBuffer(length);
  // The cast keeps high bytes positive: 0xE9 becomes U+00E9, where a signed char would widen to
  // U+FFE9.
  for (int32_t i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  wide.releaseBuffer(length);

  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to `wide` without copying it, so `wide` has to be declared first and
  // outlive it.
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(wide, status));
  if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
  // ICU gives -1 for a group that took no part. For b(\d+) on "ab12" the offsets are 2 and 4.
  const int32_t start = matcher->start(1, status);
  const int32_t end = matcher->end(1, status);
  if (U_FAILURE(status) || start < 0) return std::nullopt;
  // One character per byte: character offsets are byte offsets.
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace glifora::platform
