/*
 * Writes a small prototype file into the temporary directory, reads it back, then gives the reader
 * one reason after another to refuse it. All steps share that one file, so their order matters:
 * the wrong keys and the environment variable are tried while it is intact, and truncation and
 * removal come last.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "finder/bufont.hpp"

namespace glifora {
namespace {

TEST(HazirPrototip, ReadBackOnlyForTheSameFamiliesAndNetwork) {
  const std::filesystem::path yol =
      std::filesystem::temp_directory_path() / ("glifora-hazir-" + std::to_string(::getpid()) + ".bin");
  const std::vector<std::string> anahtarlar = {"gf|0|A|400", "gf|1|B|400", "gf|2|C|700"};
  BuFont::Vektor v(128);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(i % 7) / 7.0f - 0.4f;
  const std::vector<std::optional<BuFont::Vektor>> liste = {v, std::nullopt, v};
  ASSERT_TRUE(BuFont::hazirPrototipYaz(yol.string(), anahtarlar, liste));

  const auto okunan = BuFont::hazirPrototipOku(yol.string(), anahtarlar);
  ASSERT_TRUE(okunan);
  ASSERT_EQ(okunan->size(), 3u);
  EXPECT_FALSE((*okunan)[1]);
  ASSERT_TRUE((*okunan)[2]);
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR((*(*okunan)[2])[i], v[i], 1e-3);

  // Another catalog's families, a damaged file, another network: none is read.
  EXPECT_FALSE(BuFont::hazirPrototipOku(yol.string(), {"gf|0|A|400", "gf|1|B|400", "gf|2|C|400"}));
  EXPECT_FALSE(BuFont::hazirPrototipOku(yol.string(), {"gf|0|A|400", "gf|1|B|400"}));
  ::setenv("FONTAG_MODEL", "/nonexistent/other.onnx", 1);
  EXPECT_FALSE(BuFont::hazirPrototipOku(yol.string(), anahtarlar));
  ::unsetenv("FONTAG_MODEL");
  // The whole file is 20 + 3 + 2 × 128 × 2 = 535 bytes; at 534 the length no longer matches its
  // two present flags.
  std::filesystem::resize_file(yol, std::filesystem::file_size(yol) - 1);
  EXPECT_FALSE(BuFont::hazirPrototipOku(yol.string(), anahtarlar));
  std::filesystem::remove(yol);
  EXPECT_FALSE(BuFont::hazirPrototipOku(yol.string(), anahtarlar));
}

}  // namespace
}  // namespace glifora
