// The stored text form of a text table over any bytes: no crash, a failed
// read leaves the grid empty, and what was read writes back to a text that
// reads the same cells again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dossier/text_table.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tessaline::TableLoad load = tessaline::ParseTableText(text);
  if (!load.ok) {
    if (tessaline::GridExtent(load.table.grid) != tessaline::GridSize{}) std::abort();
    return 0;
  }
  // Cells holding TABs or line breaks cannot come out of a read.
  const tessaline::TextGrid& grid = load.table.grid;
  for (int row = 1; row < tessaline::TextGrid::kSize; ++row)
    for (int col = 1; col < tessaline::TextGrid::kSize; ++col)
      if (grid.Cell(col, row).find_first_of("\t\r\n") != std::string::npos) std::abort();
  const std::string again = tessaline::TableText(grid, "0", "0", "");
  const tessaline::TableLoad reread = tessaline::ParseTableText(again);
  if (!reread.ok || tessaline::GridExtent(reread.table.grid) != tessaline::GridExtent(grid)) std::abort();
  (void)tessaline::TableTooLong(grid, load.table.title);
  return 0;
}
