#include "docscan/igneler.hpp"

#include <gtest/gtest.h>

#include <random>

#include "docscan/dosya_tarayici.hpp"

namespace glifora::DosyaTarayici {
namespace {

std::vector<std::vector<std::size_t>> hepsi(std::string_view bytes, const std::vector<std::string_view>& igneler,
                                            std::size_t atlaBas = 0, std::size_t atlaSon = 0) {
  std::vector<std::vector<std::size_t>> konum(igneler.size());
  IgneArayici arayici(bytes, igneler);
  for (IgneArayici::Isabet isabet; arayici.sonraki(isabet);) {
    konum[isabet.igne].push_back(isabet.konum);
    if (isabet.konum == atlaBas) arayici.atla(atlaSon);
  }
  return konum;
}

// The one-pass search must give exactly what one search per needle gives,
// including needles that overlap themselves, share a first byte with others,
// and hits at the very end.
TEST(Igneler, HerIgneAyriAranmisGibi) {
  const std::vector<std::string_view> igneler = {"/BaseFont", "stream", "%%+", "aa", "/Name (", "s"};
  std::mt19937 rng(11);
  const std::string_view harfler = "/BaseFontstream%+a( sN";
  for (int tur = 0; tur < 50; ++tur) {
    std::string bytes(rng() % 3000, '\0');
    for (char& c : bytes) c = harfler[rng() % harfler.size()];
    if (tur % 2) bytes += "/BaseFont";
    const auto bulunan = hepsi(bytes, igneler);
    for (std::size_t k = 0; k < igneler.size(); ++k) {
      ASSERT_EQ(bulunan[k], konumlar(bytes, igneler[k])) << "needle " << igneler[k] << " round " << tur;
    }
  }
}

TEST(Igneler, AtlananYerAranmaz) {
  const std::string bytes = "stream ab stream cd stream";
  // From the hit at 0, jump to 17: the hit at 10 is never seen.
  EXPECT_EQ(hepsi(bytes, {"stream"}, 0, 17), (std::vector<std::vector<std::size_t>>{{0, 20}}));
}

}  // namespace
}  // namespace glifora::DosyaTarayici
