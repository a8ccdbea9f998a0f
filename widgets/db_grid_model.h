#pragma once
// A read-only table model over a cursor, for the data grids: columns chosen
// by field name (looked-up fields show their display text), with titles,
// widths and hidden columns. The current row of the cursor shows its
// pending values while it is being edited.
//
// BindGrid puts such a model into a table view and keeps the view's current
// row and the cursor's position together both ways: moving the cursor
// selects its row, selecting a row moves the cursor (settling its pending
// row, as any move does). Whole rows are selected, one at a time; the grid
// is not edited in place.

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>

#include "store/cursor.h"

class QTableView;

namespace tessaline {

struct GridColumn {
  std::string field;
  QString title;
  int width = 64;
  bool visible = true;
  // Cell colours of the column; invalid colours leave the grid's own.
  QColor background = {};
  QColor foreground = {};
};

class DBGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Throws StoreError for a field the cursor does not show. The cursor must
  // outlive the model.
  DBGridModel(store::Cursor& cursor, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~DBGridModel() override;

  store::Cursor& cursor() const { return cursor_; }
  const GridColumn& column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The cursor's current row (-1 for none) moved or the rows were read anew.
  void cursorRowChanged(int row);

 private:
  void onRowsChanged();
  void onCurrentRowChanged();

  store::Cursor& cursor_;
  std::vector<GridColumn> columns_;
  std::vector<int> fields_;  // cursor field of each column
  std::vector<int> subscriptions_;
  int rows_ = 0;
};

// Sets a new model over `cursor` into `view` (replacing a model an earlier
// call set there) with the columns' titles, widths and visibility.
DBGridModel* BindGrid(QTableView& view, store::Cursor& cursor, std::vector<GridColumn> columns);

}  // namespace tessaline
