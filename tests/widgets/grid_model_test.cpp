// The grid model over a cursor in a table view: columns, titles, widths,
// hidden columns, looked-up texts, and the current row kept with the
// cursor's position both ways.
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

#include "store/store_error.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/db_grid_model.h"

using namespace tessaline;
using store::Cursor;
using test::Stored;

namespace {

// The view is bound to the dossier cursor with five columns. GRP_TITLE1 is not a table field but a
// lookup field added to the cursor. REG_NO's entry ends in false, and the test finds column 0
// hidden.
struct Grid {
  std::shared_ptr<store::Table> table = test::DossierTable();
  std::shared_ptr<store::Table> groups = test::GroupTable();
  Cursor cursor{table};
  QTableView view;
  DBGridModel* model = nullptr;

  Grid() {
    // The lookup field is added before the grid is bound. Row 0's code "2" then shows "維持管理", and
    // row 2, which has no code, shows an empty cell.
    cursor.addLookupField({"GRP_TITLE1", "GRP_CODE1", "GRP_CODE1", groups, "CD", "GRP_TITLE1"});
    view.setObjectName(QStringLiteral("DBGrid1"));
    model = BindGrid(view, cursor,
                     {{"REG_NO", QStringLiteral("登録番号"), 80, false},
                      {"TECH_TITLE", QStringLiteral("技術名称"), 300},
                      {"GRP_TITLE1", QStringLiteral("区分"), 120},
                      {"RESULTS_MOC", QStringLiteral("件数"), 50},
                      {"REG_DATE", QStringLiteral("登録日"), 90}});
    view.resize(700, 300);
    view.show();
  }
  // Cell returns the display text the view would draw. ViewRow returns the view's current row.
  QString Cell(int row, int column) const { return model->index(row, column).data().toString(); }
  int ViewRow() const { return view.selectionModel()->currentIndex().row(); }
};

}  // namespace

class GridModelTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheChosenColumns() {
    Grid g;
    QCOMPARE(g.model->rowCount(), 3);
    QCOMPARE(g.model->columnCount(), 5);
    QCOMPARE(g.model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("技術名称"));
    QVERIFY(g.view.isColumnHidden(0));
    QCOMPARE(g.view.columnWidth(1), 300);
    // Row 0 shows the number 3.0 as "3" and the date as "2024/04/01".
    const QStringList first = {"XXK-000001", "一番目", "維持管理", "3", "2024/04/01"};
    for (int c = 0; c < first.size(); ++c) QCOMPARE(g.Cell(0, c), first[c]);
    QCOMPARE(g.Cell(1, 2), QStringLiteral("建設"));
    QCOMPARE(g.Cell(2, 2), QString());
    // The number column is right-aligned, cells are not editable and selection works by rows. A
    // column that names an unknown field throws StoreError when the model is built.
    QVERIFY(g.model->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    QVERIFY(!(g.model->flags(g.model->index(0, 1)) & Qt::ItemIsEditable));
    QCOMPARE(g.view.selectionBehavior(), QAbstractItemView::SelectRows);
    const std::vector<GridColumn> unknown = {{"NO_SUCH_FIELD", {}}};
    QVERIFY_THROWS_EXCEPTION(store::StoreError, DBGridModel model(g.cursor, unknown));
  }

  // Position is kept both ways: cursor.last makes row 2 current and selected, and selectRow(1)
  // moves the cursor to 1.
  void theCurrentRowFollowsTheCursorAndTheCursorTheSelection() {
    Grid g;
    QCOMPARE(g.ViewRow(), 0);
    g.cursor.last();
    QCOMPARE(g.ViewRow(), 2);
    QVERIFY(g.view.selectionModel()->isRowSelected(2, {}));
    g.view.selectRow(1);
    QCOMPARE(g.cursor.position(), 1);
    // A click on another row settles the pending row, as any move does.
    g.cursor.setValue("TECH_TITLE", "edited");
    // The cell shows the pending value before anything is posted. Stored then shows that the click
    // on row 2 wrote it to the table.
    QCOMPARE(g.Cell(1, 1), QStringLiteral("edited"));  // the pending value shows
    const QRect cell = g.view.visualRect(g.model->index(2, 1));
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(g.cursor.position(), 2);
    QCOMPARE(Stored(*g.table, 1, "TECH_TITLE"), "edited");
  }

  // A posted insert adds row 3, shows its looked-up title and becomes the view's current row.
  // Deleting the first row shifts the rest up and leaves row 0 current.
  void rowsAddedOrRemovedAreShown() {
    Grid g;
    g.cursor.insert();
    g.cursor.setValue("REG_NO", "XXK-000004");
    g.cursor.setValue("GRP_CODE1", "1");
    g.cursor.post();
    QCOMPARE(g.model->rowCount(), 4);
    QCOMPARE(g.Cell(3, 2), QStringLiteral("建設"));
    QCOMPARE(g.ViewRow(), 3);
    g.cursor.first();
    g.cursor.deleteRow();
    QCOMPARE(g.model->rowCount(), 3);
    QCOMPARE(g.Cell(0, 0), QStringLiteral("XXK-000002"));
    QCOMPARE(g.ViewRow(), 0);
    // A change through another cursor over the same table shows too.
    Cursor other(g.table);
    // Without insert, the other cursor edits its current row, the first one, and the grid shows
    // that change and the later delete.
    other.setValue("TECH_TITLE", "via other");
    other.post();
    QCOMPARE(g.Cell(0, 1), QStringLiteral("via other"));
    other.deleteRow();
    QCOMPARE(g.model->rowCount(), 2);
  }
};

QTEST_MAIN(GridModelTest)
#include "grid_model_test.moc"
