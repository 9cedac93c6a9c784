// glifora-cli: the font library from the command line.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/help.hpp"
#include "library/kutuphane.hpp"

namespace {

// The order of the groups here is the order of the printed command list. The group functions must
// share one type, or `auto` cannot deduce the braced list.
std::vector<glifora::cli::Command> allCommands() {
  using namespace glifora::cli;
  std::vector<Command> commands;
  for (auto group : {folderCommands, scanCommands, listCommands, faceCommands, activationCommands,
                      collectionCommands, documentCommands, findCommands, downloadCommands,
                      catalogCommands, embeddingCommands, previewCommands}) {
    // The returned vector lives until this loop ends, so its commands can be moved out instead of
    // copied.
    for (Command& command : group()) commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glifora::cli;
  const std::vector<Command> commands = allCommands();
  const CommandLine line = readCommandLine({argv + 1, argv + argc}, commands);
  // A usage error comes before everything else and goes to stderr, so standard output stays empty.
  if (!line.usageError.empty()) {
    std::cerr << "glifora-cli: " << line.usageError << '\n';
    return kExitUsage;
  }
  if (line.version) {
    std::cout << "glifora-cli " GLIFORA_SURUM "\n";
    return kExitOk;
  }
  // Past this check the command is not null, which the help and the run below rely on.
  if (line.command == nullptr) {
    printCommandList(std::cout, commands);
    return kExitOk;
  }
  if (line.help) {
    printHelp(std::cout, *line.command, commands);
    return kExitOk;
  }
  // A hostile font or document, memory running out: the command fails with
  // a message, as any failure does, instead of aborting.
  int status = kExitFailed;
  try {
    // Both handlers return at once, so the steps after them happen only when run() itself
    // returned, with whatever status.
    status = line.command->run(line.arguments);
  } catch (const std::exception& e) {
    return fail(std::string(line.command->name) + " failed: " + e.what());
  } catch (...) {
    return fail(std::string(line.command->name) + " failed");
  }
  // Output may still sit in the buffer, so a full disk can first show here; this failure replaces
  // the command's own status.
  if (!std::cout.flush()) return fail("cannot write the output");
  // How this run shared the library with other processes (stress runs).
  if (const char* stats = std::getenv("GLIFORA_LOCK_STATS"); stats && *stats) {
    // An empty variable counts as unset. The figures go to stderr and leave the status unchanged.
    const glifora::Kutuphane::KilitSayaci s = glifora::Kutuphane::shared().kilitSayaci();
    std::cerr << "glifora-cli: lock: " << s.islem << " changes, " << s.catisma
              << " found another process's change, waited "
              << std::chrono::duration<double, std::milli>(s.bekleme).count() << " ms\n";
  }
  return status;
}
