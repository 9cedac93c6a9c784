// glifora-cli's help: the command list and each command's usage, options and
// examples, every line within kHelpWidth columns.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.hpp"

namespace glifora::cli {

inline constexpr std::size_t kHelpWidth = 80;

// The words of `text` joined by spaces into lines of at most `width`
// columns: the first line starts with `first`, the others with `indent`
// spaces. A bracketed group ("[--top N]") is never split; a word or group
// too wide for any line gets a line of its own.
std::vector<std::string> fillLines(std::string_view text, std::string_view first,
                                   std::size_t indent, std::size_t width = kHelpWidth);

void printCommandList(std::ostream& out, const std::vector<Command>& commands);
// Usage, summary and details of one command, its options, its examples and
// the commands under it.
void printHelp(std::ostream& out, const Command& command, const std::vector<Command>& commands);

}  // namespace glifora::cli
