// Finding several needles in one pass over the bytes. Documents can be
// hundreds of megabytes; one pass that stops only at bytes some needle
// begins with is several times faster than one search per needle, and the
// caller may jump over parts it knows hold nothing (image data).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glifora::DosyaTarayici {

class IgneArayici {
 public:
  struct Isabet {
    std::size_t igne;   // index into the needles
    std::size_t konum;  // position in the bytes
  };

  // `igneler` must be non-empty texts and outlive the searcher.
  IgneArayici(std::string_view bytes, std::vector<std::string_view> igneler);

  // The next hit in increasing position (needles that start at the same
  // place in their given order). Each needle's hits do not overlap: the same
  // as searching for each needle alone. False at the end.
  bool sonraki(Isabet& isabet);
  // Goes on from `konum` (forward only); what lies before it is not searched.
  void atla(std::size_t konum);

 private:
  bool sonrakiBlok();

  std::string_view bytes_;
  std::vector<std::string_view> igneler_;
  std::array<std::vector<std::uint8_t>, 256> ilkBayt_;  // needles by first byte
  std::vector<unsigned char> ilkler_;                    // the distinct first bytes
  std::vector<std::size_t> serbest_;  // per needle: where its next hit may start
  std::size_t okunacak_ = 0;          // start of the next block to read
  std::size_t blok_ = 0;              // start of the current block
  std::uint32_t maske_ = 0;           // candidate offsets of the block not yet tried
  std::size_t aday_ = 0;              // the candidate being tried
  std::size_t adayIgne_ = 0;          // next needle to try there
  bool adayVar_ = false;
};

}  // namespace glifora::DosyaTarayici
