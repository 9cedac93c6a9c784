// A plain text table lined up by display width for the terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace glifora::cli {

struct Column {
  std::string title;
  bool alignRight = false;
};

// Prints the titles and rows with columns two spaces apart. The last column
// is not padded, so a long value there (a path) does not widen the rest.
// Control characters in values are shown as "?".
void printTable(std::ostream& out, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows);

}  // namespace glifora::cli
