// Reading the command line: which command, its flags and operands, or why the
// line is wrong.
#pragma once

#include <string>
#include <vector>

#include "cli/command.hpp"

namespace glifora::cli {

struct CommandLine {
  const Command* command = nullptr;  // nothing: list the commands
  Arguments arguments;
  bool help = false;       // --help, -h or "help COMMAND" was given
  bool version = false;    // --version, alone
  std::string usageError;  // one line; not empty when the line is wrong
};

// "help COMMAND" asks for that command's help. Otherwise the command is the
// longest run of leading words that names one; after it, words starting with
// "-" are flags (until "--") and the rest are operands.
CommandLine readCommandLine(const std::vector<std::string>& words,
                            const std::vector<Command>& commands);

}  // namespace glifora::cli
