#pragma once
// The text form of a text table, as a description field keeps it (CP932):
//   line 1           maxCol TAB maxRow TAB heading columns TAB heading rows
//   lines 2 …        the cells 1 … maxCol of rows 1 … maxRow, joined by TAB
//   last (optional)  the title
// every line ending in CR LF. A grid without content is "0\t0\t0\t0\r\n".

#include <string>
#include <string_view>

#include "dossier/text_grid.h"

namespace tessaline {

// The longest text a table may take (as TableTooLong measures it).
constexpr std::size_t kTableTextLimit = 2000;

std::string TableText(const TextGrid& grid, std::string_view headingCols, std::string_view headingRows,
                      std::string_view title);

// Whether the table's text, measured with "0" heading counts and the title
// behind a line break, exceeds kTableTextLimit bytes.
bool TableTooLong(const TextGrid& grid, std::string_view title);

struct LoadedTable {
  TextGrid grid;  // the data cells and the row numbers in column 0
  std::string headingCols = "0";
  std::string headingRows = "0";
  int headingColsValue = 0;
  int headingRowsValue = 0;
  std::string title;
};

struct TableLoad {
  bool ok = true;
  // The item that is no whole number (for the conversion message) when not ok.
  std::string badNumber;
  LoadedTable table;
};

// Reads a text form. An empty text, or a first line with a zero extent,
// gives an empty table. A first line whose counts are not whole numbers
// fails with that item; the table then stays empty.
TableLoad ParseTableText(std::string_view text);

}  // namespace tessaline
