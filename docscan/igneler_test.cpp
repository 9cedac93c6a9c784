#include "docscan/igneler.hpp"

#include <gtest/gtest.h>

#include <random>

#include "docscan/dosya_tarayici.hpp"

namespace glifora::DosyaTarayici {
namespace {

// The one-pass search must give exactly what one search per needle gives,
// including needles that overlap themselves and hits at the very end.
TEST(Igneler, HerIgneAyriAranmisGibi) {
  const std::vector<std::string_view> igneler = {"/BaseFont", "stream", "%%+", "aa", "/Name (", "s"};
  std::mt19937 rng(11);
  const std::string_view harfler = "/BaseFontstream%+a( sN";
  for (int tur = 0; tur < 50; ++tur) {
    std::string bytes(rng() % 3000, '\0');
    for (char& c : bytes) c = harfler[rng() % harfler.size()];
    if (tur % 2) bytes += "/BaseFont";
    const auto hepsi = hepsininKonumlari(bytes, igneler);
    for (std::size_t k = 0; k < igneler.size(); ++k) {
      ASSERT_EQ(hepsi[k], konumlar(bytes, igneler[k])) << "needle " << igneler[k] << " round " << tur;
    }
  }
}

}  // namespace
}  // namespace glifora::DosyaTarayici
