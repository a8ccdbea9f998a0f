#pragma once
// Operations shared by the grids of the entry pages and dialogs: the row
// limit of the detail lists and the clamps that keep a dragged column
// border inside the grid (run when the mouse button is released).

class QTableView;

namespace tessaline {

// True when the grid shows fewer than `limit` rows.
bool GetDBGridRowCount(const QTableView& grid, int limit);

// Text-table grids: the first column wider than the grid width less the
// width of column 0 less 40 is set to that width; later columns are left.
void SetStringGridMaxWidths(QTableView& grid);

// Data grids: the first column wider than the grid width less 39 is set to
// that width; later columns are left.
void SetDBGridMaxWidths(QTableView& grid);

}  // namespace tessaline
