// Finding several needles in one pass over the bytes. Documents can be
// hundreds of megabytes; one pass that stops only at bytes some needle
// begins with is several times faster than one search per needle.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace glifora::DosyaTarayici {

// For each needle (non-empty), the positions of its non-overlapping
// occurrences in increasing order: the same as searching for each alone.
std::vector<std::vector<std::size_t>> hepsininKonumlari(std::string_view bytes,
                                                        const std::vector<std::string_view>& igneler);

}  // namespace glifora::DosyaTarayici
