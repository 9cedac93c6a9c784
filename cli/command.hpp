// A command of glifora-cli: the words that name it, what it accepts, what it
// runs, and the exit statuses and messages every command shares.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace glifora::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the command ran and something failed
inline constexpr int kExitUsage = 2;   // the command line was wrong

inline constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

struct Arguments {
  std::vector<std::string> operands;
  std::set<std::string, std::less<>> flags;  // as written, e.g. "--json"
  std::map<std::string, std::string, std::less<>> values;  // "--method" → "kopya"

  bool has(std::string_view flag) const { return flags.contains(flag); }
  std::optional<std::string> value(std::string_view option) const {
    auto it = values.find(option);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

struct Command {
  std::string name;                // the words after the program name: "folders add"
  std::string synopsis;            // options and operands: "PATH...", "[--json]"
  std::string summary;             // one line for the command list
  std::string details;             // more help text; may be ""
  std::vector<std::string> flags;  // accepted besides --help
  std::vector<std::string> valueOptions;  // options that take a value: "--method VALUE"
  std::size_t minOperands = 0;
  std::size_t maxOperands = 0;
  std::function<int(const Arguments&)> run;
};

// "glifora-cli list [--json] [--all]".
std::string invocation(const Command& command);

// The commands named by `command`'s words and more: "folders add" under
// "folders".
std::vector<const Command*> subcommands(const Command& command,
                                        const std::vector<Command>& commands);

// Prints "glifora-cli: <message>" on stderr and returns kExitFailed.
int fail(std::string_view message);

}  // namespace glifora::cli
