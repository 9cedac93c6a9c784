#include "docscan/igneler.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glifora::DosyaTarayici {

std::vector<std::vector<std::size_t>> hepsininKonumlari(std::string_view bytes,
                                                        const std::vector<std::string_view>& igneler) {
  std::vector<std::vector<std::size_t>> konum(igneler.size());
  std::vector<std::size_t> sonraki(igneler.size(), 0);  // first position a new hit may start at

  // Needles by their first byte.
  std::array<std::vector<std::size_t>, 256> ilkBayt;
  std::vector<unsigned char> ilkler;
  for (std::size_t k = 0; k < igneler.size(); ++k) {
    const auto b = static_cast<unsigned char>(igneler[k].front());
    if (ilkBayt[b].empty()) ilkler.push_back(b);
    ilkBayt[b].push_back(k);
  }

  const auto dene = [&](std::size_t i) {
    for (std::size_t k : ilkBayt[static_cast<unsigned char>(bytes[i])]) {
      const std::string_view igne = igneler[k];
      if (i >= sonraki[k] && bytes.size() - i >= igne.size() &&
          std::memcmp(bytes.data() + i, igne.data(), igne.size()) == 0) {
        konum[k].push_back(i);
        sonraki[k] = i + igne.size();
      }
    }
  };

  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: most blocks hold none of the first bytes.
  if (!ilkler.empty() && ilkler.size() <= 4) {
    __m128i aranan[4];
    for (std::size_t j = 0; j < 4; ++j) {
      aranan[j] = _mm_set1_epi8(static_cast<char>(ilkler[j < ilkler.size() ? j : 0]));
    }
    for (; i + 16 <= bytes.size(); i += 16) {
      const __m128i blok = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      const __m128i esit = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(blok, aranan[0]), _mm_cmpeq_epi8(blok, aranan[1])),
          _mm_or_si128(_mm_cmpeq_epi8(blok, aranan[2]), _mm_cmpeq_epi8(blok, aranan[3])));
      auto maske = static_cast<std::uint32_t>(_mm_movemask_epi8(esit));
      while (maske != 0) {
        dene(i + static_cast<std::size_t>(__builtin_ctz(maske)));
        maske &= maske - 1;
      }
    }
  }
#endif
  for (; i < bytes.size(); ++i) {
    if (!ilkBayt[static_cast<unsigned char>(bytes[i])].empty()) dene(i);
  }
  return konum;
}

}  // namespace glifora::DosyaTarayici
