/*
 * Lays out the table in two passes: the first finds each column's greatest display width over its
 * title and cells, the second pads to it and writes line by line. Row cells are measured after
 * control characters are replaced, as they are printed.
 */
#include "cli/table.hpp"

#include <algorithm>
#include <ostream>

#include "cli/text_width.hpp"

namespace glifora::cli {

namespace {

void printRow(std::ostream& out, const std::vector<Column>& columns,
              const std::vector<std::size_t>& widths, const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string cell = i < cells.size() ? printable(cells[i]) : std::string();
    const bool last = i + 1 == columns.size();
    // The subtraction is unsigned, so widths[i] must be at least the cell's width; "Regular" (7)
    // in a column of 10 gets 3 spaces.
    const std::string padding(widths[i] - displayWidth(cell), ' ');
    if (columns[i].alignRight) {
      line += padding + cell;
    } else {
      line += cell;
      if (!last) line += padding;
    }
    if (!last) line += "  ";
  }
  out << line << '\n';
}

}  // namespace

void printTable(std::ostream& out, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const Column& column : columns) widths.push_back(displayWidth(column.title));
  for (const auto& row : rows) {
    // Cells beyond the last column are ignored; a short row leaves the remaining widths unchanged.
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
      widths[i] = std::max(widths[i], displayWidth(printable(row[i])));
    }
  }
  std::vector<std::string> titles;
  for (const Column& column : columns) titles.push_back(column.title);
  printRow(out, columns, widths, titles);
  for (const auto& row : rows) printRow(out, columns, widths, row);
}

}  // namespace glifora::cli
