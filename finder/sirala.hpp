// Ranking by score, shared by the library search and the catalog search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace glifora {

// Indices ordered by score, highest first, ties in index order.
inline std::vector<std::size_t> sirala(const std::vector<float>& puan) {
  std::vector<std::size_t> sira(puan.size());
  std::iota(sira.begin(), sira.end(), 0);
  std::stable_sort(sira.begin(), sira.end(),
                   [&](std::size_t a, std::size_t b) { return puan[a] > puan[b]; });
  return sira;
}

}  // namespace glifora
