// A regular expression in ICU syntax applied to ISO 8859-1 text: bytes read
// one character each, so U+0000..U+00FF stand for the byte values.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace glifora::platform {

class Latin1Regex {
 public:
  // `pattern` is UTF-8 text in ICU syntax, compiled without options. A
  // pattern that does not compile is a programming error and aborts.
  explicit Latin1Regex(std::string_view pattern);
  Latin1Regex(Latin1Regex&&) noexcept;
  ~Latin1Regex();

  // Capture group 1 of the first match in `text`, as a part of `text`;
  // nothing when there is no match or the group took no part in it.
  // Safe to call from several threads at once.
  std::optional<std::string_view> firstGroup(std::string_view text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace glifora::platform
