/*
 * Holds shared grid operations: a row-count test against a limit and two clamps of an over-wide
 * column.
 */
#include "widgets/grid_helpers.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace tessaline {
namespace {

// Only the first over-wide column, in column order, is narrowed.
void ClampFirstWideColumn(QTableView& grid, int maxWidth) {
  if (grid.model() == nullptr) return;
  for (int column = 0; column < grid.model()->columnCount(); ++column) {
    if (grid.columnWidth(column) > maxWidth) {
      grid.setColumnWidth(column, maxWidth);
      return;
    }
  }
}

}  // namespace

bool GetDBGridRowCount(const QTableView& grid, int limit) {
  // A grid without a model counts as under the limit.
  return grid.model() == nullptr || grid.model()->rowCount() < limit;
}

void SetStringGridMaxWidths(QTableView& grid) {
  // Column 0's own width counts, so column 0 is clamped against itself too.
  ClampFirstWideColumn(grid, grid.width() - grid.columnWidth(0) - 40);
}

void SetDBGridMaxWidths(QTableView& grid) { ClampFirstWideColumn(grid, grid.width() - 39); }

}  // namespace tessaline
