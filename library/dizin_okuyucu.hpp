// Reader for the stored index. The index is the largest stored file (hundreds
// of bytes per face, a hundred thousand faces in a large library) and is read
// by every process at start, so it is parsed with simdjson, which validates
// the whole text at several gigabytes a second, and faces are filled straight
// from its document.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "library/kayitlar.hpp"

namespace glifora {

// A JSON array of faces; nothing when the text is not valid JSON, is not an
// array, or any element is not a complete face. `kapasite` is how many bytes
// may be read from the text's start; with less than DIZIN_DOLGUSU beyond its
// size the text is copied first.
std::optional<std::vector<Yuz>> yuzDizisiOku(std::string_view metin, std::size_t kapasite = 0);
// One face object; nothing when it is not a complete face.
std::optional<Yuz> tekYuzOku(std::string_view metin);

}  // namespace glifora
