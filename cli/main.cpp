// glifora-cli: the font library from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/help.hpp"

namespace {

std::vector<glifora::cli::Command> allCommands() {
  using namespace glifora::cli;
  std::vector<Command> commands;
  for (auto group : {folderCommands, scanCommands, listCommands, activationCommands, documentCommands,
                      findCommands, downloadCommands, catalogCommands, embeddingCommands, previewCommands}) {
    for (Command& command : group()) commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glifora::cli;
  const std::vector<Command> commands = allCommands();
  const CommandLine line = readCommandLine({argv + 1, argv + argc}, commands);
  if (!line.usageError.empty()) {
    std::cerr << "glifora-cli: " << line.usageError << '\n';
    return kExitUsage;
  }
  if (line.version) {
    std::cout << "glifora-cli " GLIFORA_SURUM "\n";
    return kExitOk;
  }
  if (line.command == nullptr) {
    printCommandList(std::cout, commands);
    return kExitOk;
  }
  if (line.help) {
    printHelp(std::cout, *line.command, commands);
    return kExitOk;
  }
  const int status = line.command->run(line.arguments);
  if (!std::cout.flush()) return fail("cannot write the output");
  return status;
}
