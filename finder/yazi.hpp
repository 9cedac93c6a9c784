// Text helpers of the finder: trimming, UTF-16 units and user-perceived
// characters (grapheme clusters) of UTF-8 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::yazi {

// Without spaces and tabs at either end.
std::string kirp(std::string_view metin);
// UTF-16 code units; invalid UTF-8 becomes U+FFFD.
std::u16string utf16(std::string_view metin);
// The first `n` grapheme clusters of the text.
std::string bas(std::string_view metin, std::size_t n);
// The grapheme clusters of the text that are not whitespace, in order.
std::vector<std::string> harfler(std::string_view metin);

}  // namespace glifora::yazi
