#include "cli/help.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/text_width.hpp"

namespace glifora::cli {
namespace {

TEST(FillLines, WrapsAtWordsAndKeepsBracketGroupsWhole) {
  struct Case {
    std::string text, first;
    std::size_t indent, width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a b c", "> ", 2, 80, {"> a b c"}},
      {"one two three four", "", 4, 9, {"one two", "    three", "    four"}},
      {"FILE [--ps NAME] [--text TEXT]", "p ", 2, 18, {"p FILE [--ps NAME]", "  [--text TEXT]"}},
      // Too wide for any line: a line of its own, never an empty one.
      {"x abcdefghijkl y", "", 0, 5, {"x", "abcdefghijkl", "y"}},
      // Widths are columns, not bytes: "ağaç" is 4 columns in 6 bytes.
      {"ağaç ağaç", "", 0, 9, {"ağaç ağaç"}},
      {"", "usage: x", 0, 80, {"usage: x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fillLines(c.text, c.first, c.indent, c.width), c.lines) << c.text;
  }
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A command table with one form far wider than a terminal: every line of
// the list and of each help fits, and nothing of the form is lost.
TEST(Help, EveryLineFitsEightyColumns) {
  std::string longSynopsis = "FILE";
  for (int i = 0; i < 12; ++i) longSynopsis += " [--option" + std::to_string(i) + " VALUE]";
  const std::vector<Command> commands = {
      {.name = "list", .synopsis = "[--json] [--all]", .summary = "Show the faces.",
       .flags = {"--json", "--all"}},
      {.name = "preview", .synopsis = longSynopsis,
       .summary = "Draw a line of text in a font file's face as a PNG, as the window's list "
                  "does, in a summary that is itself longer than one line of a terminal.",
       .valueOptions = {"--top"}},
  };
  std::ostringstream list;
  printCommandList(list, commands);
  std::ostringstream preview;
  printHelp(preview, commands[1], commands);
  for (const std::string& text : {list.str(), preview.str()}) {
    for (const std::string& line : linesOf(text)) {
      EXPECT_LE(displayWidth(line), kHelpWidth) << line;
      EXPECT_FALSE(line.ends_with(' ')) << '"' << line << '"';
    }
  }
  EXPECT_NE(list.str().find("  list [--json] [--all]     Show the faces.\n"), std::string::npos)
      << list.str();
  EXPECT_NE(preview.str().find("[--option11 VALUE]"), std::string::npos);
  EXPECT_NE(preview.str().find("Options: --top VALUE, --help\n"), std::string::npos)
      << preview.str();
  EXPECT_NE(preview.str().find("Examples:\n  glifora-cli preview "), std::string::npos)
      << preview.str();
}

}  // namespace
}  // namespace glifora::cli
