/*
 * Writes the help text to a stream: a list of commands, or the usage, options and examples of one.
 * Both entry points, printCommandList and printHelp, break lines through fill, which takes words
 * already split. fillLines splits plain text with units first, while the option list goes to fill
 * directly. Commands with their summaries go through printCommandTable, for the full list and for
 * "See also" alike.
 */
#include "cli/help.hpp"

#include <algorithm>
#include <ostream>

#include "cli/command_examples.hpp"
#include "cli/text_width.hpp"

namespace glifora::cli {

namespace {

// A command's form in the list shares its line with the summary when it is
// at most this wide; a wider one gets lines of its own.
constexpr std::size_t kFormColumn = 24;
constexpr std::size_t kListIndent = 2;
// 2 + 24 + 2 = 28, so even a form of the full 24 columns keeps two spaces before its summary.
constexpr std::size_t kSummaryIndent = kListIndent + kFormColumn + 2;

// Words split at spaces outside brackets: "[--top N]" stays one.
std::vector<std::string> units(std::string_view text) {
  std::vector<std::string> found;
  std::string current;
  int depth = 0;
  for (char c : text) {
    if (c == '[') ++depth;
    // A stray "]" leaves the depth at zero; below zero, the spaces after it would no longer split
    // words.
    if (c == ']' && depth > 0) --depth;
    if ((c == ' ' || c == '\n') && depth == 0) {
      if (!current.empty()) found.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is emptied before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) found.push_back(std::move(current));
  return found;
}

std::string form(const Command& command) {
  return command.synopsis.empty() ? command.name : command.name + " " + command.synopsis;
}

// Adds words to the current line until the next one would pass `width`. The first word follows the
// prefix with no space between, so `first` must bring its own. With indent 4 and width 9, "one
// two" takes 7 columns and " three" would make 13, so "three" opens a new line, which it fills to
// exactly 9.
std::vector<std::string> fill(const std::vector<std::string>& words, std::string_view first,
                              std::size_t indent, std::size_t width) {
  std::vector<std::string> lines;
  std::string line(first);
  bool lineHasWord = false;
  for (const std::string& word : words) {
    // A line without a word takes the next one whatever its width, so an oversized word cannot
    // leave a line of bare indent before it.
    if (lineHasWord && displayWidth(line) + 1 + displayWidth(word) > width) {
      lines.push_back(std::move(line));
      line = std::string(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  // With no words at all, the prefix alone is the result.
  if (lineHasWord || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

void printLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << line << '\n';
}

// Each command's form, then its summary in a column of its own.
void printCommandTable(std::ostream& out, const std::vector<const Command*>& commands) {
  const std::string listIndent(kListIndent, ' ');
  for (const Command* command : commands) {
    const std::string text = form(*command);
    if (displayWidth(text) <= kFormColumn) {
      // "list [--json] [--all]" is 21 columns, so 28 - 2 - 21 = 5 spaces follow it. The unsigned
      // subtraction cannot wrap, as the form is at most 24 wide here.
      const std::string first =
          listIndent + text + std::string(kSummaryIndent - kListIndent - displayWidth(text), ' ');
      printLines(out, fillLines(command->summary, first, kSummaryIndent));
    } else {
      printLines(out, fillLines(text, listIndent, kListIndent + 4));
      printLines(out, fillLines(command->summary, std::string(kSummaryIndent, ' '), kSummaryIndent));
    }
  }
}

// Every option the command accepts, comma-separated: "--top N," stays whole.
std::vector<std::string> optionList(const Command& command) {
  std::vector<std::string> options = command.flags;
  for (const std::string& option : command.valueOptions) options.push_back(option + " VALUE");
  options.push_back("--help");
  // The comma joins the option's own text, so no line can start with one; the last option,
  // "--help", gets none.
  for (std::size_t i = 0; i + 1 < options.size(); ++i) options[i] += ',';
  return options;
}

}  // namespace

std::vector<std::string> fillLines(std::string_view text, std::string_view first,
                                   std::size_t indent, std::size_t width) {
  return fill(units(text), first, indent, width);
}

void printCommandList(std::ostream& out, const std::vector<Command>& commands) {
  out << "usage: glifora-cli COMMAND [ARGUMENTS]\n"
         "       glifora-cli help COMMAND\n"
         "       glifora-cli --version\n\n"
         "The Glifora font library from the command line. The library lives in\n"
         "$XDG_DATA_HOME/com.ardenmoor.glifora (~/.local/share/com.ardenmoor.glifora).\n\n"
         "Commands:\n";
  std::vector<const Command*> all;
  for (const Command& command : commands) all.push_back(&command);
  printCommandTable(out, all);
  out << "\nRun 'glifora-cli help COMMAND' (or 'glifora-cli COMMAND --help') for a\n"
         "command's options and examples.\n";
}

void printHelp(std::ostream& out, const Command& command, const std::vector<Command>& commands) {
  // Further lines start under the first argument: for "preview" the indent is 19 + 8 = 27.
  printLines(out, fillLines(form(command), "usage: glifora-cli ",
                            displayWidth("usage: glifora-cli " + command.name + " ")));
  out << '\n';
  printLines(out, fillLines(command.summary, "", 0));
  // Printed as written, without wrapping, so the text must bring its own line breaks.
  if (!command.details.empty()) out << '\n' << command.details << '\n';

  out << '\n';
  // Not fillLines: "--top VALUE," has a space outside brackets and would be split. 9 is the width
  // of "Options: ".
  printLines(out, fill(optionList(command), "Options: ", 9, kHelpWidth));

  // Each example's comment after it, the comments lined up when they fit.
  const std::vector<Example> examples = examplesOf(command.name);
  if (!examples.empty()) out << "\nExamples:\n";
  std::size_t commentColumn = 0;
  for (const Example& example : examples) {
    // 14 columns of "  glifora-cli " plus a gap of two.
    commentColumn = std::max(commentColumn, displayWidth(example.line) + 16);
  }
  for (const Example& example : examples) {
    std::string line = "  glifora-cli " + std::string(example.line);
    if (!example.what.empty()) {
      std::size_t column = commentColumn;
      // The 2 stands for "# ". If the longest example is 30 columns, the column is 46 and a
      // comment of up to 32 fits; a wider one follows its own line after three spaces, and the
      // others stay aligned.
      if (column + 2 + displayWidth(example.what) > kHelpWidth) column = displayWidth(line) + 3;
      line += std::string(column - displayWidth(line), ' ') + "# " + std::string(example.what);
    }
    out << line << '\n';
  }

  std::vector<const Command*> subs = subcommands(command, commands);
  if (!subs.empty()) {
    out << "\nSee also:\n";
    printCommandTable(out, subs);
  }
}

}  // namespace glifora::cli
