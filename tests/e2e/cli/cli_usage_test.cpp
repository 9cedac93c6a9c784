// The command line itself: help, and wrong usage refused with status 2 and
// one line of hint, before the library is ever opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

TEST(CliUsage, HelpListsEveryCommand) {
  CliHome home;
  // The first element is spelled out as a vector so that the list's element type can be deduced;
  // the bare braces after it could not supply one.
  for (const auto& arguments : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
    const CliResult result = home.run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The trailing spaces matter: "scan " matches only where the word ends, not at the start of a
    // longer one.
    for (const char* command : {"folders ", "folders add PATH...", "folders remove PATH...",
                                "scan ", "list [--json]", "unreadable ", "download FAMILY",
                                "catalog info FILE"}) {
      EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
  }
  const CliResult list = home.run({"list", "--help"});
  EXPECT_EQ(list.status, 0);
  // The newline is part of the expected text, so an option added to this usage line fails the
  // test.
  EXPECT_TRUE(list.out.starts_with("usage: glifora-cli list [--json] [--all]\n")) << list.out;
  const CliResult folders = home.run({"folders", "--help"});
  EXPECT_EQ(folders.status, 0);
  EXPECT_NE(folders.out.find("folders add PATH..."), std::string::npos) << folders.out;
  // Checked after the last of the five runs, so one check covers them all: none may have created
  // the folder.
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

TEST(CliUsage, VersionIsTheProjectVersion) {
  CliHome home;
  const CliResult result = home.run({"--version"});
  EXPECT_EQ(result.status, 0);
  // GLIFORA_SURUM must be a string literal, since it is joined to its neighbours at compile time.
  // The whole output is compared, newline included.
  EXPECT_EQ(result.out, "glifora-cli " GLIFORA_SURUM "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

TEST(CliUsage, WrongUsageExitsWithTwoAndOneLine) {
  CliHome home;
  // Besides unknown words and options, these cover right words in the wrong number: --version
  // takes nothing after it, folders add and remove need at least one path, and download takes
  // exactly one family, so an unquoted Open Sans counts as two.
  const std::vector<std::vector<std::string>> cases = {
      {"bogus"},
      {"--bogus"},
      {"--version", "list"},
      {"list", "--bogus"},
      {"list", "extra"},
      {"scan", "--json"},
      {"unreadable", "x"},
      {"folders", "add"},
      {"folders", "remove"},
      {"folders", "bogus"},
      {"folders", "add", "-x", "somewhere"},
      {"download"},
      {"download", "Open", "Sans"},
  };
  for (const auto& arguments : cases) {
    std::string line;
    // Rebuilds the command line for the failure messages, for example "list --bogus ", since the
    // loop alone would not show which case failed.
    for (const std::string& word : arguments) line += word + " ";
    const CliResult result = home.run(arguments);
    EXPECT_EQ(result.status, 2) << line;
    EXPECT_EQ(result.out, "") << line;
    // This ASSERT ends the whole test, so the cases after a failing one are not tried; the EXPECTs
    // let the loop go on.
    ASSERT_EQ(splitLines(result.err).size(), 1u) << line << result.err;
    EXPECT_TRUE(result.err.find("usage: glifora-cli") != std::string::npos ||
                result.err.find("glifora-cli --help") != std::string::npos)
        << line << result.err;
  }
  // The hint of a command group names its subcommands.
  EXPECT_NE(home.run({"folders", "bogus"}).err.find("folders add PATH..."), std::string::npos);
  // Every case ran in the same home, so a single refused command that opened the library would
  // show here.
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

}  // namespace
}  // namespace glifora::e2e
