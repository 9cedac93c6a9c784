// Streaming reader for the stored index. The index is the largest stored file
// (hundreds of bytes per face, a hundred thousand faces in a large library)
// and is read at every start, so faces are built straight from the parser's
// events instead of through a document tree.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "library/kayitlar.hpp"

namespace glifora {

// A JSON array of faces; nothing when the text is not valid JSON, is not an
// array, or any element is not a complete face.
std::optional<std::vector<Yuz>> yuzDizisiOku(std::string_view metin);
// One face object; nothing when it is not a complete face.
std::optional<Yuz> tekYuzOku(std::string_view metin);

}  // namespace glifora
