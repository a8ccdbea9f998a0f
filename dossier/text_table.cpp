/*
 * Converts a TextGrid to and from the CR LF text form of a text table. TableText writes only the
 * occupied rectangle that GridExtent reports. TableTooLong builds a similar text, with heading
 * counts fixed at "0", and compares its length with kTableTextLimit. ParseTableText splits a text
 * into lines and TAB items, checks the numbers on the first line and only then fills the grid.
 */
#include "dossier/text_table.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "common/string_helpers.h"

namespace tessaline {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kLastCell = TextGrid::kSize - 1;

// Empty cells still add their TAB, so every row line holds maxCol − 1 TABs.
std::string Row(const TextGrid& grid, int row, int maxCol) {
  std::string line;
  for (int col = 1; col <= maxCol; ++col) {
    if (col > 1) line += '\t';
    line += grid.Cell(col, row);
  }
  return line;
}

// Lines as a text list reads them: CR LF, LF or CR end a line; a final line
// break adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A CR LF pair counts as one break and a lone CR or LF as one break each, so "a\r\rb" gives a,
    // an empty line, and b.
    start = end + (text.substr(end, 2) == kLineEnd ? 2 : 1);
  }
  return lines;
}

// Items at TAB; a TAB at the very end adds no item.
std::vector<std::string_view> Items(std::string_view line) {
  std::vector<std::string_view> items;
  // An empty line has no items at all, not a single empty item.
  if (line.empty()) return items;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find('\t', start);
    items.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // Stops at a trailing TAB, so "a\t" gives one item, while "a\t\tb" gives a, an empty item, and
    // b.
    if (end == std::string_view::npos || end + 1 == line.size()) break;
    start = end + 1;
  }
  return items;
}

// A whole number, blanks around it allowed, as the number conversion reads it.
std::optional<int> WholeNumber(std::string_view item) {
  const std::string_view trimmed = TrimBlanks(item);
  std::string_view digits = trimmed;
  // The plus is dropped because from_chars accepts only a minus sign: "+5" reads 5, and "5x" or a
  // lone "+" fails.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Overflow and trailing characters both fail.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string TableText(const TextGrid& grid, std::string_view headingCols, std::string_view headingRows,
                      std::string_view title) {
  const GridSize extent = GridExtent(grid);
  // A grid without content is written as four zeros, and any title is dropped.
  if (extent.maxCol == 0 || extent.maxRow == 0) return "0\t0\t0\t0\r\n";
  // The heading counts are copied as given, without checking.
  std::string text = std::to_string(extent.maxCol) + '\t' + std::to_string(extent.maxRow) + '\t' +
                     std::string(headingCols) + '\t' + std::string(headingRows) + std::string(kLineEnd);
  for (int row = 1; row <= extent.maxRow; ++row) text += Row(grid, row, extent.maxCol) + std::string(kLineEnd);
  if (!title.empty()) text += std::string(title) + std::string(kLineEnd);
  return text;
}

// Unlike TableText, this has no final line break and always adds a break before the title; a 1×1
// grid holding "ab" with no title measures "1\t1\t0\t0\r\nab\r\n", 13 bytes.
bool TableTooLong(const TextGrid& grid, std::string_view title) {
  const GridSize extent = GridExtent(grid);
  if (extent.maxCol == 0 || extent.maxRow == 0) return false;
  std::string measured = std::to_string(extent.maxCol) + '\t' + std::to_string(extent.maxRow) + "\t0\t0";
  for (int row = 1; row <= extent.maxRow; ++row) measured += std::string(kLineEnd) + Row(grid, row, extent.maxCol);
  measured += std::string(kLineEnd) + std::string(title);
  return measured.size() > kTableTextLimit;
}

TableLoad ParseTableText(std::string_view text) {
  TableLoad load;
  const std::vector<std::string_view> lines = Lines(text);
  // Empty text leaves ok true and the table at its defaults.
  if (lines.empty()) return load;
  const std::vector<std::string_view> head = Items(lines[0]);
  // A missing item reads as an empty one, which is no number either.
  const auto item = [&head](std::size_t i) { return i < head.size() ? head[i] : std::string_view(); };
  // Both extent counts are checked before either is used, so a bad row count is reported even when
  // the column count is 0.
  for (std::size_t i = 0; i < 2; ++i) {
    if (!WholeNumber(item(i))) {
      load.ok = false;
      load.badNumber = std::string(item(i));
      return load;
    }
  }
  const int maxCol = *WholeNumber(item(0));
  const int maxRow = *WholeNumber(item(1));
  // A zero extent returns here with ok true, so the heading counts on such a line are never
  // checked.
  if (maxCol == 0 || maxRow == 0) return load;
  for (std::size_t i = 2; i < 4; ++i) {
    if (!WholeNumber(item(i))) {
      load.ok = false;
      load.badNumber = std::string(item(i));
      return load;
    }
  }
  LoadedTable& table = load.table;
  table.headingCols = std::string(item(2));
  table.headingRows = std::string(item(3));
  table.headingColsValue = *WholeNumber(item(2));
  table.headingRowsValue = *WholeNumber(item(3));
  // A line beyond the header and the maxRow rows is taken as the title, with its TABs turned into
  // commas; with maxRow 2 and four lines, line four is the title.
  if (maxRow >= 0 && lines.size() > static_cast<std::size_t>(maxRow) + 1)
    table.title = ReplaceAll(lines.back(), "\t", ",");
  // Rows and columns past 21 are dropped, and cells are read up to column 21 whatever maxCol says;
  // a row missing from the text keeps only its number in column 0.
  for (int row = 1; row <= std::min(maxRow, kLastCell); ++row) {
    table.grid.Cell(0, row) = std::to_string(row);
    if (static_cast<std::size_t>(row) >= lines.size()) continue;
    const std::vector<std::string_view> cells = Items(lines[static_cast<std::size_t>(row)]);
    for (std::size_t c = 0; c < cells.size() && c < static_cast<std::size_t>(kLastCell); ++c)
      table.grid.Cell(static_cast<int>(c) + 1, row) = std::string(cells[c]);
  }
  return load;
}

}  // namespace tessaline
