/*
 * Turns the words of the command line into a CommandLine and prints the help texts from the same
 * command table. readCommandLine picks the command from the leading words, sorts the rest into
 * flags, values and operands, and returns at the first error with a one-line message. It neither
 * prints nor runs anything, so the caller has to look at usageError, version and help before
 * calling `run`. The result points into the table of commands, which must outlive it.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <ostream>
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

// A lone "-" is an operand. "--" passes as a flag here and is dealt with by the reading loop, and
// so does a negative number such as "-5".
bool isFlag(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Commands named by `command`'s words followed by more words: "folders add"
// under "folders".
std::vector<const Command*> subcommands(const Command& command,
                                        const std::vector<Command>& commands) {
  std::vector<const Command*> found;
  for (const Command& other : commands) {
    // The added space keeps the match to whole words: a command "listing" would not count as one
    // under "list".
    if (other.name.starts_with(command.name + " ")) found.push_back(&other);
  }
  return found;
}

// One line: the command's own form and those of its subcommands.
std::string usageHint(const Command& command, const std::vector<Command>& commands) {
  std::string hint = "usage: " + invocation(command);
  for (const Command* sub : subcommands(command, commands)) hint += " | " + invocation(*sub);
  return hint;
}

// For the words "folders add X", "folders" matches with one word and "folders add" then replaces
// it with two, leaving `used` at 2 and X as the first operand. The order of the table does not
// matter, except that the first of two equal names wins.
const Command* longestMatch(const std::vector<std::string>& words,
                            const std::vector<Command>& commands, std::size_t& used) {
  const Command* best = nullptr;
  used = 0;
  for (const Command& command : commands) {
    std::vector<std::string> name = splitWords(command.name);
    // Names longer than the line are skipped as well, which keeps std::equal from reading past the
    // end of `words`.
    if (name.size() <= used || name.size() > words.size()) continue;
    if (std::equal(name.begin(), name.end(), words.begin())) {
      best = &command;
      used = name.size();
    }
  }
  return best;
}

void printCommandTable(std::ostream& out, const std::vector<const Command*>& commands) {
  auto form = [](const Command& command) {
    return command.synopsis.empty() ? command.name : command.name + " " + command.synopsis;
  };
  std::size_t width = 0;
  // The widest form is found first, so the subtraction below cannot go under zero. With a width of
  // 20, a form of 4 characters is followed by 18 spaces.
  for (const Command* command : commands) width = std::max(width, form(*command).size());
  for (const Command* command : commands) {
    out << "  " << form(*command) << std::string(width - form(*command).size() + 2, ' ')
        << command->summary << '\n';
  }
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& words,
                            const std::vector<Command>& commands) {
  CommandLine line;
  // Returns with no command and no error, which means listing the commands.
  if (words.empty() || isHelpFlag(words.front())) return line;
  if (words.front() == "--version") {
    if (words.size() > 1) {
      line.usageError = "--version takes nothing more; see glifora-cli --help";
    } else {
      line.version = true;
    }
    return line;
  }
  // Options are known only per command, so none can stand before its name.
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
    // After "--" every word is an operand, even "--help" or a second "--".
    if (optionsEnded || !isFlag(word)) {
      line.arguments.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (isHelpFlag(word)) {
      // Reading goes on, so a wrong option after --help is still reported.
      line.help = true;
    } else if (std::find(command.flags.begin(), command.flags.end(), word) != command.flags.end()) {
      line.arguments.flags.insert(word);
    } else if (std::find(command.valueOptions.begin(), command.valueOptions.end(), word) !=
               command.valueOptions.end()) {
      if (i + 1 == words.size()) {
        line.usageError = word + " needs a value; " + hint;
        return line;
      }
      // The next word is taken as the value whatever it looks like: "--method --json" stores
      // "--json" and leaves it to the command to refuse. A repeated value option is an error,
      // while a repeated plain flag simply stays in the set once.
      if (!line.arguments.values.emplace(word, words[++i]).second) {
        line.usageError = word + " given twice; " + hint;
        return line;
      }
    } else {
      line.usageError = "unknown option '" + word + "'; " + hint;
      return line;
    }
  }
  // Help is exempt from the operand limits, so "activate --help" works without an id.
  if (line.help) return line;

  const std::vector<std::string>& operands = line.arguments.operands;
  if (operands.size() < command.minOperands) {
    line.usageError = command.name + ": missing operand; " + hint;
  } else if (operands.size() > command.maxOperands) {
    // The first operand beyond the limit is named; it exists because there are more than
    // maxOperands. With kAnyNumber this branch cannot be reached.
    line.usageError =
        command.name + ": unexpected operand '" + operands[command.maxOperands] + "'; " + hint;
  }
  return line;
}

void printCommandList(std::ostream& out, const std::vector<Command>& commands) {
  out << "usage: glifora-cli COMMAND [ARGUMENTS]\n"
         "       glifora-cli --version\n\n"
         "The Glifora font library from the command line. The library lives in\n"
         "$XDG_DATA_HOME/com.ardenmoor.glifora (~/.local/share/com.ardenmoor.glifora).\n\n"
         "Commands:\n";
  std::vector<const Command*> all;
  for (const Command& command : commands) all.push_back(&command);
  printCommandTable(out, all);
  out << "\nRun 'glifora-cli COMMAND --help' for more on a command.\n";
}

void printHelp(std::ostream& out, const Command& command, const std::vector<Command>& commands) {
  out << "usage: " << invocation(command) << "\n\n" << command.summary << '\n';
  if (!command.details.empty()) out << '\n' << command.details << '\n';
  std::vector<const Command*> subs = subcommands(command, commands);
  if (!subs.empty()) {
    out << "\nSee also:\n";
    printCommandTable(out, subs);
  }
}

}  // namespace glifora::cli
