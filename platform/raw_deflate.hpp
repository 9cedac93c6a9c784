// A raw DEFLATE encoder (RFC 1951 data without the zlib header and trailer)
// over zlib, the counterpart of raw_inflate.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace glifora::platform {

// The bytes compressed at zlib's best level; nothing when zlib fails.
std::optional<std::vector<std::uint8_t>> rawDeflate(std::string_view bytes);

}  // namespace glifora::platform
