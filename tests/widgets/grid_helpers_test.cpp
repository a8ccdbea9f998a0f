// The grid width clamps and the row limit of the detail lists.
#include "widgets/grid_helpers.h"

#include <vector>

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// Each case sets the column widths, applies one helper and compares every width afterwards. The
// name is the failure message.
class GridHelpersTest : public QObject {
  Q_OBJECT

  struct Case {
    const char* name;
    bool textTable;
    std::vector<int> widths;
    std::vector<int> expected;
  };

 private slots:
  // Only the first column over the limit is narrowed, and wider columns after it (700, 900) are
  // kept. For example, with column 0 at 100 the text-table limit is 360, so 361 becomes 360.
  void clampsTheFirstTooWideColumnOnly() {
    // Grid 500 wide: a data grid allows 461; a text table 460 - column 0.
    const Case cases[] = {
        {"data grid within bounds", false, {100, 461}, {100, 461}},
        {"data grid first wide column", false, {100, 600, 700}, {100, 461, 700}},
        {"data grid column 0", false, {900, 50}, {461, 50}},
        {"text table within bounds", true, {100, 360}, {100, 360}},
        {"text table first wide column", true, {100, 361, 900}, {100, 360, 900}},
        // Column 0 is measured against its own width: 300 > 500 - 300 - 40.
        {"text table column 0 against itself", true, {300, 50}, {160, 50}},
    };
    for (const Case& c : cases) {
      QTableView grid;
      QStandardItemModel model(2, static_cast<int>(c.widths.size()));
      grid.setModel(&model);
      // The 500-pixel width is the basis of both limits in the cases.
      grid.resize(500, 200);
      for (std::size_t i = 0; i < c.widths.size(); ++i) grid.setColumnWidth(static_cast<int>(i), c.widths[i]);
      c.textTable ? tessaline::SetStringGridMaxWidths(grid) : tessaline::SetDBGridMaxWidths(grid);
      for (std::size_t i = 0; i < c.expected.size(); ++i)
        QVERIFY2(grid.columnWidth(static_cast<int>(i)) == c.expected[i], c.name);
    }
  }

  // With 20 rows, a limit of 20 gives false and 21 gives true. After one row is removed, 20 gives
  // true. In these cases the result is true only while the model has fewer rows than the limit.
  void rowLimitCountsTheRowsShown() {
    QTableView grid;
    QStandardItemModel model(20, 1);
    grid.setModel(&model);
    QVERIFY(!tessaline::GetDBGridRowCount(grid, 20));
    QVERIFY(tessaline::GetDBGridRowCount(grid, 21));
    model.removeRow(0);
    QVERIFY(tessaline::GetDBGridRowCount(grid, 20));
  }
};

QTEST_MAIN(GridHelpersTest)
#include "grid_helpers_test.moc"
