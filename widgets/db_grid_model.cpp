/*
 * Shows a cursor's rows as a read-only Qt table and keeps a table view's current row and the
 * cursor's position in step. The constructor maps each column to a cursor field index once. It
 * also subscribes to cursor events, which become model resets, dataChanged signals and
 * cursorRowChanged. data() reads cell text from the cursor on every call, so the model stores no
 * values, only the row count it last reported. BindGrid installs the model and applies column
 * widths and visibility. LinkSelection then connects the two directions, with a shared flag so
 * neither echoes the other.
 */
#include "widgets/db_grid_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "store/store_error.h"
#include "store/value_ops.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

using store::CursorEvent;

DBGridModel::DBGridModel(store::Cursor& cursor, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns)), rows_(cursor.rowCount()) {
  for (const GridColumn& column : columns_) {
    const int field = cursor.fieldIndex(column.field);
    if (field < 0) throw store::StoreError("table " + cursor.table().name() + " has no field " + column.field);
    fields_.push_back(field);
  }
  // Events that can change any row or the row count get the full refresh; scrolling, starting an
  // edit and field changes touch only the current row.
  for (const CursorEvent event :
       {CursorEvent::kAfterPost, CursorEvent::kAfterDelete, CursorEvent::kAfterCancel, CursorEvent::kDataChanged})
    subscriptions_.push_back(cursor.subscribe(event, [this](store::Cursor&) { onRowsChanged(); }));
  for (const CursorEvent event : {CursorEvent::kAfterScroll, CursorEvent::kAfterEdit, CursorEvent::kFieldChanged})
    subscriptions_.push_back(cursor.subscribe(event, [this](store::Cursor&) { onCurrentRowChanged(); }));
}

// Unsubscribing keeps the cursor from calling lambdas that hold this after the model is gone; the
// cursor must still exist here.
DBGridModel::~DBGridModel() {
  for (const int id : subscriptions_) cursor_.unsubscribe(id);
}

int DBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
  // Checks the cursor's live row count rather than rows_, so a row removed before the model was
  // told yields an empty value instead of a read past the end.
  if (!index.isValid() || index.row() >= cursor_.rowCount()) return {};
  const int field = fields_[static_cast<std::size_t>(index.column())];
  if (role == Qt::DisplayRole) {
    // In edit state the current row's pending values come from value(field), so typed changes show
    // in the grid before posting.
    const bool pending = index.row() == cursor_.position() && cursor_.state() == store::CursorState::kEdit;
    return FromSjis(store::FieldText(pending ? cursor_.value(field) : cursor_.valueAt(index.row(), field)));
  }
  if (role == Qt::TextAlignmentRole) {
    // Lookup fields are always left-aligned; other cursor fields are mapped by name to the table's
    // field to ask whether it is numeric.
    const bool number = !cursor_.isLookupField(field) &&
                        cursor_.table()
                            .fields()[static_cast<std::size_t>(cursor_.table().fieldIndex(cursor_.fieldName(field)))]
                            .isNumeric();
    return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  const GridColumn& shown = column(index.column());
  if (role == Qt::BackgroundRole && shown.background.isValid()) return shown.background;
  if (role == Qt::ForegroundRole && shown.foreground.isValid()) return shown.foreground;
  return {};
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount()) return column(section).title;
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void DBGridModel::onRowsChanged() {
  // A changed count needs a reset because rows may have come or gone anywhere. With the same count
  // every cell is marked changed, e.g. 5 rows and 3 columns give index(0,0) to index(4,2). With 0
  // rows nothing is emitted.
  if (cursor_.rowCount() != rows_) {
    beginResetModel();
    rows_ = cursor_.rowCount();
    endResetModel();
  } else if (rows_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
  }
  emit cursorRowChanged(cursor_.position());
}

void DBGridModel::onCurrentRowChanged() {
  // A row-level event can arrive after a count change the model has not seen; the full refresh
  // keeps rows_ right.
  if (cursor_.rowCount() != rows_) {
    onRowsChanged();
    return;
  }
  const int row = cursor_.position();
  if (row >= 0 && row < rows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit cursorRowChanged(row);
}

namespace {

// Keeps the view's current row on the cursor's row and the other way round.
void LinkSelection(QTableView& view, DBGridModel& model) {
  auto syncing = std::make_shared<bool>(false);
  auto selectCursorRow = [&view, &model, syncing](int row) {
    if (*syncing) return;
    *syncing = true;
    if (row >= 0 && row < model.rowCount()) {
      // The current index goes on the first visible column; if all but the last are hidden, the
      // last one is used.
      int column = 0;
      while (column + 1 < model.columnCount() && view.isColumnHidden(column)) ++column;
      view.selectionModel()->setCurrentIndex(model.index(row, column),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
      view.selectionModel()->clear();
    }
    *syncing = false;
  };
  QObject::connect(&model, &DBGridModel::cursorRowChanged, &view, selectCursorRow);
  QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                   [&model, syncing, selectCursorRow](const QModelIndex& current) {
                     if (*syncing || !current.isValid() || current.row() == model.cursor().position()) return;
                     *syncing = true;
                     model.cursor().moveTo(current.row());  // may post and re-read the rows
                     *syncing = false;
                     // moveTo may leave the cursor on another row than the one clicked, so the
                     // view follows the cursor's actual position.
                     selectCursorRow(model.cursor().position());
                   });
  selectCursorRow(model.cursor().position());
}

}  // namespace

DBGridModel* BindGrid(QTableView& view, store::Cursor& cursor, std::vector<GridColumn> columns) {
  auto* model = new DBGridModel(cursor, std::move(columns), &view);
  QAbstractItemModel* oldModel = view.model();
  QItemSelectionModel* oldSelection = view.selectionModel();
  view.setModel(model);
  // setModel gives the view a new selection model and leaves the old one, so it is deleted here.
  delete oldSelection;
  // Only a DBGridModel parented to this view, as an earlier BindGrid makes, is deleted; any other
  // model is left to its owner.
  if (oldModel != nullptr && oldModel->parent() == &view && qobject_cast<DBGridModel*>(oldModel) != nullptr)
    delete oldModel;
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < model->columnCount(); ++c) {
    view.setColumnHidden(c, !model->column(c).visible);
    view.setColumnWidth(c, model->column(c).width);
  }
  LinkSelection(view, *model);
  return model;
}

}  // namespace tessaline
