// Ranking by score and the embedding pre-selection, shared by the library
// search and the catalog search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>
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

// The library search's embedding pre-selection: the first `kac` indices by
// similarity that have one (above `yok`) and are not candidates yet join
// the candidates.
inline void benzerleriEkle(std::vector<std::size_t>& adaylar, const std::vector<float>& benzerlik,
                           std::size_t kac, float yok) {
  const std::set<std::size_t> aday(adaylar.begin(), adaylar.end());
  const std::vector<std::size_t> sira = sirala(benzerlik);
  for (std::size_t j = 0; j < std::min(sira.size(), kac); ++j) {
    if (benzerlik[sira[j]] > yok && !aday.contains(sira[j])) adaylar.push_back(sira[j]);
  }
}

}  // namespace glifora
