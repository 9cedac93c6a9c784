/*
 * Builds a command's usage line, finds the longer commands that begin with its words, and gives
 * failures one prefix and status.
 */
#include "cli/command.hpp"

#include <iostream>

namespace glifora::cli {

std::string invocation(const Command& command) {
  std::string text = "glifora-cli " + command.name;
  if (!command.synopsis.empty()) text += " " + command.synopsis;
  return text;
}

std::vector<const Command*> subcommands(const Command& command,
                                        const std::vector<Command>& commands) {
  std::vector<const Command*> found;
  for (const Command& other : commands) {
    // The added space keeps "star" from matching "stars". The pointers refer into `commands`,
    // which must outlive them.
    if (other.name.starts_with(command.name + " ")) found.push_back(&other);
  }
  return found;
}

int fail(std::string_view message) {
  std::cerr << "glifora-cli: " << message << '\n';
  return kExitFailed;
}

}  // namespace glifora::cli
