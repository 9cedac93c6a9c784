/*
 * Searches for several needles in one forward pass. sonrakiBlok marks, as bits of a mask, the
 * places in the next block where some needle's first byte stands; sonraki takes those places
 * lowest first and compares the needles listed under that byte. The progress is kept in members,
 * so each call goes on from the last hit.
 */
#include "docscan/igneler.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glifora::DosyaTarayici {

namespace {
constexpr std::size_t BLOK = 16;
}

IgneArayici::IgneArayici(std::string_view bytes, std::vector<std::string_view> igneler)
    : bytes_(bytes), igneler_(std::move(igneler)), serbest_(igneler_.size(), 0) {
  for (std::size_t k = 0; k < igneler_.size(); ++k) {
    const auto b = static_cast<unsigned char>(igneler_[k].front());
    if (ilkBayt_[b].empty()) ilkler_.push_back(b);
    ilkBayt_[b].push_back(static_cast<std::uint8_t>(k));
  }
}

void IgneArayici::atla(std::size_t konum) {
  // Reading again from `konum` drops what is pending before it; every hit
  // already handed out lies before it.
  okunacak_ = konum;
  maske_ = 0;
  adayVar_ = false;
}

bool IgneArayici::sonrakiBlok() {
  while (okunacak_ < bytes_.size()) {
    blok_ = okunacak_;
    std::uint32_t maske = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: most blocks hold none of the first bytes.
    if (ilkler_.size() <= 4 && blok_ + BLOK <= bytes_.size()) {
      const __m128i blok = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_.data() + blok_));
      __m128i esit = _mm_setzero_si128();
      for (unsigned char b : ilkler_) {
        esit = _mm_or_si128(esit, _mm_cmpeq_epi8(blok, _mm_set1_epi8(static_cast<char>(b))));
      }
      maske = static_cast<std::uint32_t>(_mm_movemask_epi8(esit));
      okunacak_ = blok_ + BLOK;
      if (maske != 0) {
        maske_ = maske;
        return true;
      }
      continue;
    }
#endif
    // Reached with more than four distinct first bytes, for a last block under 16 bytes, or
    // without SSE2; n keeps the reads inside the text.
    const std::size_t n = std::min(BLOK, bytes_.size() - blok_);
    for (std::size_t j = 0; j < n; ++j) {
      if (!ilkBayt_[static_cast<unsigned char>(bytes_[blok_ + j])].empty()) maske |= 1u << j;
    }
    okunacak_ = blok_ + n;
    if (maske != 0) {
      maske_ = maske;
      return true;
    }
  }
  return false;
}

bool IgneArayici::sonraki(Isabet& isabet) {
  while (true) {
    if (adayVar_) {
      const auto& liste = ilkBayt_[static_cast<unsigned char>(bytes_[aday_])];
      while (adayIgne_ < liste.size()) {
        // Stepping adayIgne_ before the compare lets the next call try the remaining needles at
        // this same place after a hit.
        const std::size_t k = liste[adayIgne_++];
        const std::string_view igne = igneler_[k];
        // serbest_ keeps one needle's hits apart: "aa" in "aaaa" hits at 0 and sets 2, so place 1
        // is refused and 2 taken. The compare reads from the whole text, so a needle may run past
        // its block.
        if (aday_ >= serbest_[k] && bytes_.size() - aday_ >= igne.size() &&
            std::memcmp(bytes_.data() + aday_, igne.data(), igne.size()) == 0) {
          serbest_[k] = aday_ + igne.size();
          isabet = {k, aday_};
          return true;
        }
      }
      adayVar_ = false;
    }
    if (maske_ != 0) {
      aday_ = blok_ + static_cast<std::size_t>(__builtin_ctz(maske_));
      // Clears the lowest set bit: 0110 becomes 0100.
      maske_ &= maske_ - 1;
      adayIgne_ = 0;
      adayVar_ = true;
      continue;
    }
    if (!sonrakiBlok()) return false;
  }
}

}  // namespace glifora::DosyaTarayici
