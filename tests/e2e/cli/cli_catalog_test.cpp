// Looking into outline catalog files from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

// The tests read this fixture whole for its listing and cut in half for a failure, so new contents
// mean new expected lines below.
const std::string kCatalog = std::string(GLIFORA_TESTDATA) + "/webcatalog/ornek.bin";

TEST(CliCatalog, InfoShowsEmCharactersAndFamilies) {
  CliHome home;
  const CliResult result = home.run({"catalog", "info", kCatalog});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Lines are compared exactly, so order, column padding and right-aligned numbers all count as
  // part of the output.
  EXPECT_EQ(splitLines(result.out),
            (std::vector<std::string>{
                "em: 1000",
                "characters: 98",
                " ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZabcçdefgğhıijklmnoöpqrsştuüvwxyz0123456789"
                "&.,!?'’\"-–:;()/+@#%$€₺*",
                "families: 3",
                "faces: 3",
                "FAMILY   CATEGORY    WEIGHT  STYLE    GLYPHS",
                "Tam      serif          400  upright      21",
                "Tam Web  sans-serif     400  upright      21",
                "Kübik    display        700  upright       4",
            }));
  // Looking into a catalog must leave no support folder behind in the fresh home.
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

TEST(CliCatalog, UnreadableCatalogsExitWithOne) {
  CliHome home;
  const std::filesystem::path cut = home.root() / "cut.bin";
  {
    std::ifstream in(kCatalog, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program opens the file. The first half keeps the original opening bytes, so only the
    // length gives the damage away.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  const std::string font = std::string(GLIFORA_TESTDATA) + "/fonts/tam.ttf";
  for (const auto& [file, message] :
       {std::pair{cut.string(), ": not a readable catalog (damaged, cut short or of another format)"},
        std::pair{font, ": not a readable catalog (damaged, cut short or of another format)"},
        std::pair{(home.root() / "none.bin").string(), ": no such file"}}) {
    const CliResult result = home.run({"catalog", "info", file});
    EXPECT_EQ(result.status, 1) << file;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "glifora-cli: " + file + message + "\n");
  }
  // A missing FILE argument is a usage error with status 2, unlike a named file that cannot be
  // read, which gives 1.
  EXPECT_EQ(home.run({"catalog", "info"}).status, 2);
}

}  // namespace
}  // namespace glifora::e2e
