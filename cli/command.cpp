/*
 * Builds the usage form of a command and reports failures on stderr, returning the status to exit
 * with.
 */
#include "cli/command.hpp"

#include <iostream>

namespace glifora::cli {

std::string invocation(const Command& command) {
  std::string text = "glifora-cli " + command.name;
  if (!command.synopsis.empty()) text += " " + command.synopsis;
  return text;
}

int fail(std::string_view message) {
  std::cerr << "glifora-cli: " << message << '\n';
  return kExitFailed;
}

}  // namespace glifora::cli
