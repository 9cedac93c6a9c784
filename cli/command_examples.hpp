// A typical command line or two for each command, shown by its help.
#pragma once

#include <string_view>
#include <vector>

namespace glifora::cli {

struct Example {
  std::string_view line;  // after "glifora-cli "
  std::string_view what;  // what it does, in a few words
};

// Nothing for a command without examples.
std::vector<Example> examplesOf(std::string_view commandName);

}  // namespace glifora::cli
