// The command line itself: help, and wrong usage refused with status 2 and
// one line of hint, before the library is ever opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/cli/cli_runner.hpp"

namespace glifora::e2e {
namespace {

TEST(CliUsage, HelpListsEveryCommand) {
  CliHome home;
  // The first element spells out its type because the nested braces after it give the compiler
  // nothing to deduce from. That empty vector is a run with no arguments at all, which must print
  // the help and succeed just as the two flags do.
  for (const auto& arguments : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
    const CliResult result = home.run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* command : {"folders ", "folders add PATH...", "folders remove PATH...",
                                "scan ", "list [--json]", "unreadable ", "download FAMILY",
                                "catalog info FILE"}) {
      EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
  }
  const CliResult list = home.run({"list", "--help"});
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(list.out.starts_with("usage: glifora-cli list [--json] [--all]\n")) << list.out;
  const CliResult folders = home.run({"folders", "--help"});
  EXPECT_EQ(folders.status, 0);
  EXPECT_NE(folders.out.find("folders add PATH..."), std::string::npos) << folders.out;
  // Checked after the runs above, so one test covers them all: a help request that created the
  // support folder would fail here.
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

// Columns of UTF-8 text in which every character takes one.
std::size_t columns(const std::string& line) {
  std::size_t count = 0;
  // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 leaves 0x80 and adds
  // nothing. The letter ğ is C4 9F: C4 counts, 9F does not, giving one column for two bytes.
  for (unsigned char byte : line) count += (byte & 0xC0) != 0x80;
  return count;
}

// The command names of the list: the lower-case words that start a line of
// its table.
std::vector<std::string> commandNames(const std::string& list) {
  std::vector<std::string> names;
  // Starting at the heading keeps the lines above the table out. Without the heading, find returns
  // npos and substr throws, which fails the calling test.
  const std::string table = list.substr(list.find("Commands:\n"));
  for (const std::string& line : splitLines(table)) {
    // Exactly two spaces before the letter: headings and more deeply indented lines are skipped.
    if (!std::regex_search(line, std::regex("^  [a-z]"))) continue;
    std::string name;
    std::smatch word;
    // Peels off one lower-case word per pass and stops at the first that is not, so "  folders add
    // PATH..." gives "folders", then "add", and ends as "folders add". A description starting with
    // a lower-case word would be taken into the name. The match points into rest, so word[1] has
    // to be read before rest is reassigned.
    for (std::string rest = line; std::regex_search(rest, word, std::regex("^ *([a-z][a-z-]*)( |$)"));
         rest = word.suffix()) {
      name += (name.empty() ? "" : " ") + word[1].str();
    }
    names.push_back(name);
  }
  return names;
}

TEST(CliUsage, EveryHelpFitsEightyColumnsWithOptionsAndExamples) {
  CliHome home;
  const CliResult list = home.run({"--help"});
  for (const std::string& line : splitLines(list.out)) EXPECT_LE(columns(line), 80u) << line;
  const std::vector<std::string> names = commandNames(list.out);
  // Stops here if the table yielded too few names, since the loop below would then pass while
  // checking little or nothing.
  ASSERT_GE(names.size(), 15u) << list.out;
  EXPECT_EQ(home.run({"help"}).out, list.out);
  for (const std::string& name : names) {
    std::vector<std::string> words = splitLines(std::regex_replace(name, std::regex(" "), "\n"));
    std::vector<std::string> helpWords = {"help"};
    helpWords.insert(helpWords.end(), words.begin(), words.end());
    // Added only after helpWords has copied the plain words, so the two spellings compared are
    // "help folders add" and "folders add --help".
    words.push_back("--help");
    const CliResult help = home.run(helpWords);
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out, home.run(words).out) << name;
    EXPECT_TRUE(help.out.starts_with("usage: glifora-cli " + name)) << help.out;
    EXPECT_NE(help.out.find("\nOptions: "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--help\n"), std::string::npos) << help.out;
    // The first example must directly follow its heading and run the command being described.
    EXPECT_NE(help.out.find("\nExamples:\n  glifora-cli " + name), std::string::npos) << help.out;
    for (const std::string& line : splitLines(help.out)) {
      EXPECT_LE(columns(line), 80u) << name << ": " << line;
    }
  }
  const CliResult activate = home.run({"help", "activate"});
  EXPECT_NE(activate.out.find("Options: --json, --method VALUE, --help\n"), std::string::npos)
      << activate.out;
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

TEST(CliUsage, VersionIsTheProjectVersion) {
  CliHome home;
  const CliResult result = home.run({"--version"});
  EXPECT_EQ(result.status, 0);
  // The macro has to expand to a string literal, as it is joined with its neighbours at compile
  // time.
  EXPECT_EQ(result.out, "glifora-cli " GLIFORA_SURUM "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

TEST(CliUsage, WrongUsageExitsWithTwoAndOneLine) {
  CliHome home;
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
      {"help", "bogus"},
      {"help", "folders", "bogus"},
      {"help", "list", "--json"},
  };
  for (const auto& arguments : cases) {
    std::string line;
    for (const std::string& word : arguments) line += word + " ";
    const CliResult result = home.run(arguments);
    EXPECT_EQ(result.status, 2) << line;
    EXPECT_EQ(result.out, "") << line;
    // Counts lines rather than comparing text, so the wording may change but a full help page on
    // stderr fails.
    ASSERT_EQ(splitLines(result.err).size(), 1u) << line << result.err;
    EXPECT_TRUE(result.err.find("usage: glifora-cli") != std::string::npos ||
                result.err.find("glifora-cli --help") != std::string::npos)
        << line << result.err;
  }
  // The hint of a command group names its subcommands.
  EXPECT_NE(home.run({"folders", "bogus"}).err.find("folders add PATH..."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(home.supportFolder()));
}

}  // namespace
}  // namespace glifora::e2e
