/*
 * Turns the words of a command line into a CommandLine, without running or printing anything.
 * readCommandLine settles help, --version and leading options first, then longestMatch picks the
 * command, and one pass over the remaining words sorts them into operands, flags and option
 * values. A mistake comes back as text in usageError, so a caller has to look at that before using
 * the rest. The chosen command is a pointer into the caller's vector, which must outlive the
 * result.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <sstream>

namespace glifora::cli {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool isHelpFlag(const std::string& word) { return word == "--help" || word == "-h"; }

// A lone "-" is an operand, since a flag needs at least two characters; "--" does count as one, so
// readCommandLine has to test for it before the option lists.
bool isFlag(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// One line: the command's own form and those of its subcommands.
std::string usageHint(const Command& command, const std::vector<Command>& commands) {
  std::string hint = "usage: " + invocation(command);
  for (const Command* sub : subcommands(command, commands)) hint += " | " + invocation(*sub);
  return hint;
}

// Names are compared word by word: with commands "folders" and "folders add", the words "folders
// add X" pick the second and set used to 2. Only a strictly longer name replaces the best so far,
// so the first of two equal names wins and an empty name is never chosen.
const Command* longestMatch(const std::vector<std::string>& words,
                            const std::vector<Command>& commands, std::size_t& used) {
  const Command* best = nullptr;
  used = 0;
  for (const Command& command : commands) {
    std::vector<std::string> name = splitWords(command.name);
    if (name.size() <= used || name.size() > words.size()) continue;
    if (std::equal(name.begin(), name.end(), words.begin())) {
      best = &command;
      used = name.size();
    }
  }
  return best;
}

// "help COMMAND": that command's help; "help" alone: the command list.
CommandLine helpFor(const std::vector<std::string>& words, const std::vector<Command>& commands) {
  CommandLine line;
  if (words.empty()) return line;
  std::size_t used = 0;
  line.command = longestMatch(words, commands, used);
  // Every word has to belong to the name: "help scan now" matches "scan" with only 1 of 2 words
  // used, and is refused.
  if (line.command == nullptr || used != words.size()) {
    line.command = nullptr;
    std::string name;
    for (const std::string& word : words) name += (name.empty() ? "" : " ") + word;
    line.usageError = "no command '" + name + "'; see glifora-cli --help";
    return line;
  }
  line.help = true;
  return line;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& words,
                            const std::vector<Command>& commands) {
  CommandLine line;
  if (words.empty() || isHelpFlag(words.front())) return line;
  if (words.front() == "help") return helpFor({words.begin() + 1, words.end()}, commands);
  if (words.front() == "--version") {
    if (words.size() > 1) {
      line.usageError = "--version takes nothing more; see glifora-cli --help";
    } else {
      line.version = true;
    }
    return line;
  }
  if (isFlag(words.front())) {
    line.usageError = "unknown option '" + words.front() + "'; see glifora-cli --help";
    return line;
  }
  std::size_t used = 0;
  line.command = longestMatch(words, commands, used);
  if (line.command == nullptr) {
    line.usageError = "unknown command '" + words.front() + "'; see glifora-cli --help";
    return line;
  }
  const Command& command = *line.command;
  const std::string hint = usageHint(command, commands);

  bool optionsEnded = false;
  for (std::size_t i = used; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || !isFlag(word)) {
      line.arguments.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (isHelpFlag(word)) {
      line.help = true;
    } else if (std::find(command.flags.begin(), command.flags.end(), word) != command.flags.end()) {
      line.arguments.flags.insert(word);
    } else if (std::find(command.valueOptions.begin(), command.valueOptions.end(), word) !=
               command.valueOptions.end()) {
      if (i + 1 == words.size()) {
        line.usageError = word + " needs a value; " + hint;
        return line;
      }
      // The word after the option is taken whatever it looks like, so "--top -5" stores "-5"; ++i
      // keeps the loop from reading it again.
      if (!line.arguments.values.emplace(word, words[++i]).second) {
        line.usageError = word + " given twice; " + hint;
        return line;
      }
    } else {
      line.usageError = "unknown option '" + word + "'; " + hint;
      return line;
    }
  }
  // Help is given even when operands are missing, so their count is not checked.
  if (line.help) return line;

  const std::vector<std::string>& operands = line.arguments.operands;
  if (operands.size() < command.minOperands) {
    line.usageError = command.name + ": missing operand; " + hint;
  } else if (operands.size() > command.maxOperands) {
    line.usageError =
        command.name + ": unexpected operand '" + operands[command.maxOperands] + "'; " + hint;
  }
  return line;
}

}  // namespace glifora::cli
