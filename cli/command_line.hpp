// Reading the command line: which command, its flags and operands, or why the
// line is wrong; and the help texts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command.hpp"

namespace glifora::cli {

struct CommandLine {
  const Command* command = nullptr;  // nothing: list the commands
  Arguments arguments;
  bool help = false;       // --help or -h was given
  bool version = false;    // --version, alone
  std::string usageError;  // one line; not empty when the line is wrong
};

// The command is the longest run of leading words that names one; after it,
// words starting with "-" are flags (until "--") and the rest are operands.
CommandLine readCommandLine(const std::vector<std::string>& words,
                            const std::vector<Command>& commands);

void printCommandList(std::ostream& out, const std::vector<Command>& commands);
// Usage, summary and details of one command, and the commands under it.
void printHelp(std::ostream& out, const Command& command, const std::vector<Command>& commands);

}  // namespace glifora::cli
