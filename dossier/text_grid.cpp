/*
 * Measures how much of a TextGrid holds content, skipping the heading row 0 and column 0.
 */
#include "dossier/text_grid.h"

#include <algorithm>

namespace tessaline {

// Both maxima are tracked separately: content at (5, 1) and (1, 3) gives (5, 3) even though cell
// (5, 3) is empty.
GridSize GridExtent(const TextGrid& grid) {
  GridSize extent;
  for (int row = 1; row < TextGrid::kSize; ++row) {
    for (int col = 1; col < TextGrid::kSize; ++col) {
      const std::string& text = grid.Cell(col, row);
      if (!text.empty() && text != " ") {
        extent.maxCol = std::max(extent.maxCol, col);
        extent.maxRow = std::max(extent.maxRow, row);
      }
    }
  }
  return extent;
}

}  // namespace tessaline
