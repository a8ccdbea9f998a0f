/*
 * Reads every dossier of the store into a list model and keeps that list in step with
 * NT_TBL_MAIN's cursor. DossierListModel builds its vector of ListedDossier from the store's
 * tables when it is made, and again after each post, delete, cancel or data change of the cursor.
 * On each reading it gives back the problem counts, the search data and the sort keys already
 * asked for. DossierListFilter owns the model, hides rows that the typed search does not match,
 * marks the matching cells and sorts through ListedBefore. BindDossierList puts the filter into a
 * view, and LinkToCursor ties the view's current row to the cursor both ways, with a shared flag
 * so that neither side echoes the other.
 */
#include "mainwindow/dossier_list_model.h"

#include <algorithm>
#include <memory>

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "dossier/classification_names.h"
#include "store/cursor.h"
#include "store/data_module.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

namespace {

// The background of cells that hold the searched text; DossierListFilter::data returns it for
// Qt::BackgroundRole.
const QColor kFoundMark(255, 236, 140);

ListColumn ColumnOf(const QModelIndex& index) { return static_cast<ListColumn>(index.column()); }

}  // namespace

DossierListModel::DossierListModel(store::TDM1& dataModule, QObject* parent)
    : QAbstractTableModel(parent), dataModule_(dataModule) {
  // Any change to the cursor's rows reads the whole list again; each subscription id is kept so
  // that the destructor can drop it.
  for (const store::CursorEvent event : {store::CursorEvent::kAfterPost, store::CursorEvent::kAfterDelete,
                                         store::CursorEvent::kAfterCancel, store::CursorEvent::kDataChanged})
    OnCursor(event, [this] { Reload(); });
  Reload();
}

DossierListModel::~DossierListModel() {
  // Drops every handler added through OnCursor, those of LinkToCursor included, so the cursor
  // never calls into a destroyed model.
  for (const int subscription : subscriptions_) cursor().unsubscribe(subscription);
}

store::Cursor& DossierListModel::cursor() const { return dataModule_.main(); }

void DossierListModel::OnCursor(store::CursorEvent event, std::function<void()> handler) {
  // The cursor hands its handlers the cursor itself; the wrapper ignores it so that callers give
  // plain callbacks.
  subscriptions_.push_back(cursor().subscribe(event, [handler = std::move(handler)](store::Cursor&) { handler(); }));
}

void DossierListModel::ReadUnlessWhole() {
  // After a reading made before the tables were handed over, the columns of the later tables were
  // empty; a reading made with every table is not repeated.
  if (!readWhole_) Reload();
}

void DossierListModel::Reload() {
  // Until the tables read after start are handed over, all but NT_TBL_MAIN
  // are empty: the list is read again once they are.
  readWhole_ = dataModule_.TablesHandedOver();
  // The fresh list is filled and prepared in a local vector first and swapped in between
  // beginResetModel and endResetModel, so views see either the old list or the finished new one.
  std::vector<ListedDossier> read =
      ListDossiers(dataModule_.table("NT_TBL_MAIN"), dataModule_.table("NT_TBL_DETAIL"),
                   dataModule_.table(ClassificationCodeTable(1)), store::ReadSaveDates(dataModule_.folder().Store()));
  ShowProblemCounts(read);
  // Search data and sort keys are made again only for what was used before; a column never sorted
  // gets no keys.
  if (searched_) tessaline::PrepareSearch(read);
  for (std::size_t column = 0; column < kListColumnCount; ++column)
    if (sorted_[column]) tessaline::PrepareSortKeys(read, static_cast<ListColumn>(column));
  beginResetModel();
  dossiers_ = std::move(read);
  endResetModel();
  // counter_ exists only once CountProblems has been called; from then on every reading starts a
  // new count.
  if (counter_) counter_->CountSoon();
}

void DossierListModel::CountProblems() {
  if (!counter_) {
    // Made on the first call. Each finished count replaces the map, marks the list again, renews
    // that column's sort keys if it was sorted, and repaints only the problems column.
    counter_ = std::make_unique<ProblemCounter>(dataModule_.folder(), [this](const ProblemCounter::Counts& counts) {
      problemCounts_ = counts;
      ShowProblemCounts(dossiers_);
      if (sorted_[static_cast<std::size_t>(ListColumn::kProblems)])
        tessaline::PrepareSortKeys(dossiers_, ListColumn::kProblems);
      const int column = static_cast<int>(ListColumn::kProblems);
      // index(rowCount() - 1) would be invalid on an empty list, so nothing is emitted then.
      if (!dossiers_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
      emit ProblemsCounted();
    });
  }
  counter_->CountSoon();
}

// A dossier saved since the last count shows no state until the next one.
void DossierListModel::ShowProblemCounts(std::vector<ListedDossier>& dossiers) const {
  for (ListedDossier& dossier : dossiers) {
    // Counts are keyed by the registration number as shown; a number missing from the map gives
    // nullopt, so that dossier shows no state.
    const auto found = problemCounts_.find(dossier.Shown(ListColumn::kRegNo));
    SetProblemCount(dossier, found == problemCounts_.end() ? std::nullopt : std::optional(found->second));
  }
}

void DossierListModel::RefreshSaveDates() {
  // Only the saved-date column changes, so only it is repainted and, if it was sorted, given new
  // keys.
  SetSaveDates(dossiers_, store::ReadSaveDates(dataModule_.folder().Store()));
  const auto column = ListColumn::kSaved;
  if (sorted_[static_cast<std::size_t>(column)]) tessaline::PrepareSortKeys(dossiers_, column);
  const int c = static_cast<int>(column);
  if (!dossiers_.empty()) emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void DossierListModel::PrepareSearch() {
  searched_ = true;
  tessaline::PrepareSearch(dossiers_);
}

void DossierListModel::PrepareSortKeys(ListColumn column) {
  sorted_[static_cast<std::size_t>(column)] = true;
  tessaline::PrepareSortKeys(dossiers_, column);
}

// A linear scan; it returns -1 for a row no longer listed, for example one just deleted.
int DossierListModel::RowOf(store::RowId id) const {
  for (std::size_t row = 0; row < dossiers_.size(); ++row)
    if (dossiers_[row].row == id) return static_cast<int>(row);
  return -1;
}

int DossierListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: an item with a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(dossiers_.size());
}

int DossierListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kListColumnCount);
}

QVariant DossierListModel::data(const QModelIndex& index, int role) const {
  // The model gives only display text; the background marks come from the filter.
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return FromSjis(Dossier(index.row()).Shown(ColumnOf(index)));
}

QVariant DossierListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(kListColumnCount))
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromUtf8(ListColumnTitle(static_cast<ListColumn>(section)));
}

DossierListFilter::DossierListFilter(store::TDM1& dataModule, QObject* parent)
    : QSortFilterProxyModel(parent), list_(*new DossierListModel(dataModule, this)) {
  setSourceModel(&list_);
  // With this set, the proxy sorts and filters again when the source is reset by Reload.
  setDynamicSortFilter(true);
}

void DossierListFilter::SetSearch(const QString& typed) {
  // The same text again changes nothing, so the rows are not filtered again.
  if (typed == typed_) return;
  typed_ = typed;
  search_ = DossierSearch(typed.toStdString());
  // The search data is made before the filter runs again, because filterAcceptsRow reads it for
  // every row.
  list_.PrepareSearch();
  // This decides again which rows are shown; the cells of the rows that remain still need the
  // separate dataChanged below.
  invalidateRowsFilter();
  // The marks of the rows that stay.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// The search's own form of what was typed, made once per search, not per
// painted cell.
QVariant DossierListFilter::data(const QModelIndex& index, int role) const {
  if (role != Qt::BackgroundRole) return QSortFilterProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  // An index that maps to no source row gets no mark.
  if (!source.isValid()) return {};
  return search_.Marks(list_.Dossier(source.row()).Shown(ColumnOf(source))) ? QVariant(kFoundMark) : QVariant();
}

void DossierListFilter::sort(int column, Qt::SortOrder order) {
  // Keys are made only for a real column. Column -1, which the view uses for no sort, goes
  // straight to the base, which puts rows back in source order.
  if (column >= 0 && column < static_cast<int>(kListColumnCount)) list_.PrepareSortKeys(static_cast<ListColumn>(column));
  QSortFilterProxyModel::sort(column, order);
}

bool DossierListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  // sourceRow is a model row, so the dossier is read directly without mapping.
  return search_.Matches(list_.Dossier(sourceRow));
}

// The proxy sorts descending by its comparison with the sides swapped; the
// list's own order (empty values last either way) is asked for accordingly.
bool DossierListFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const ListColumn column = ColumnOf(left);
  if (sortOrder() == Qt::DescendingOrder)
    return ListedBefore(list_.Dossier(right.row()), list_.Dossier(left.row()), column, true);
  return ListedBefore(list_.Dossier(left.row()), list_.Dossier(right.row()), column, false);
}

namespace {

// Keeps the chosen row on the cursor's row and the other way round.
void LinkToCursor(QTableView& view, DossierListModel& list, DossierListFilter& filter) {
  store::Cursor& cursor = list.cursor();
  // The flag is shared by every lambda below, which outlive this function. It is set while one
  // side moves the other, so the signal that results is ignored instead of bouncing back.
  auto syncing = std::make_shared<bool>(false);
  auto chooseCursorRow = [&view, &list, &filter, &cursor, syncing] {
    if (*syncing) return;
    *syncing = true;
    const int position = cursor.position();
    // A position outside the cursor's rows, as in an empty table, gives -1, and the selection is
    // cleared.
    const int row = position >= 0 && position < cursor.rowCount() ? list.RowOf(cursor.rowIdAt(position)) : -1;
    // Column 1 carries the current index. mapFromSource returns an invalid index when the search
    // hides the row, so the selection is cleared.
    const QModelIndex shown = row < 0 ? QModelIndex() : filter.mapFromSource(list.index(row, 1));
    if (shown.isValid())
      view.selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
      view.selectionModel()->clear();
    *syncing = false;
  };
  auto moveCursorToChosen = [&list, &filter, &cursor, syncing, chooseCursorRow](const QModelIndex& current) {
    if (*syncing || !current.isValid()) return;
    const store::RowId id = list.Dossier(filter.mapToSource(current).row()).row;
    // The cursor's order can differ from the sorted list, so the row id is searched position by
    // position.
    for (int position = 0; position < cursor.rowCount(); ++position) {
      if (cursor.rowIdAt(position) != id) continue;
      // The cursor is already on that row, so nothing is moved.
      if (position == cursor.position()) return;
      *syncing = true;
      cursor.moveTo(position);  // may post and re-read the rows
      *syncing = false;
      // Moving may have read the list again and reset the model, so the selection is set once more
      // from the cursor.
      chooseCursorRow();
      return;
    }
  };
  // The filter is the connection's context, so the link ends when the filter is destroyed.
  QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &filter, moveCursorToChosen);
  // After a search or a sort: the chosen dossier if it is still shown, else
  // the first one shown.
  auto afterLayout = [&view, &filter, chooseCursorRow, moveCursorToChosen] {
    chooseCursorRow();
    // Example: a search hides the chosen dossier and leaves three rows; chooseCursorRow clears the
    // selection, and row 0 is chosen, which moves the cursor to it.
    if (!view.selectionModel()->currentIndex().isValid() && filter.rowCount() > 0)
      view.selectionModel()->setCurrentIndex(filter.index(0, 1),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };
  // Each of these proxy signals can move the current index or drop it.
  QObject::connect(&filter, &QAbstractItemModel::layoutChanged, &view, afterLayout);
  QObject::connect(&filter, &QAbstractItemModel::rowsRemoved, &view, afterLayout);
  QObject::connect(&filter, &QAbstractItemModel::rowsInserted, &view, afterLayout);
  QObject::connect(&filter, &QAbstractItemModel::modelReset, &view, afterLayout);
  for (const store::CursorEvent event : {store::CursorEvent::kAfterScroll, store::CursorEvent::kAfterPost})
    list.OnCursor(event, chooseCursorRow);
  // When the chosen dossier is deleted, the one that followed it in the list
  // is chosen (the one before it when it was the last), as in a file list,
  // wherever the cursor went in the table's own order.
  struct Chosen {
    // -1 means nothing was chosen before the reset.
    int shownRow = -1;
    store::RowId dossier = 0;
  };
  auto beforeReading = std::make_shared<Chosen>();
  // A reset loses the selection, so the shown row and the dossier's row id are kept just before
  // it.
  QObject::connect(&filter, &QAbstractItemModel::modelAboutToBeReset, &view, [&view, &list, &filter, beforeReading] {
    const QModelIndex current = view.selectionModel()->currentIndex();
    *beforeReading = current.isValid() ? Chosen{current.row(), list.Dossier(filter.mapToSource(current).row()).row}
                                       : Chosen{};
  });
  list.OnCursor(store::CursorEvent::kAfterDelete, [&view, &list, &filter, beforeReading] {
    const Chosen chosen = *beforeReading;
    // Nothing happens unless a row was chosen, that dossier has left the list, and rows remain.
    if (chosen.shownRow < 0 || list.RowOf(chosen.dossier) >= 0 || filter.rowCount() == 0) return;
    // Example: the fifth of five shown rows is deleted; four remain and min(4, 3) chooses row 3,
    // the new last row. If the second is deleted, row 1 is chosen, the one that followed it.
    view.selectionModel()->setCurrentIndex(filter.index(std::min(chosen.shownRow, filter.rowCount() - 1), 1),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  // The first selection follows the cursor's row as it is when the list is bound.
  chooseCursorRow();
}

}  // namespace

DossierListFilter* BindDossierList(QTableView& view, store::TDM1& dataModule) {
  auto* filter = new DossierListFilter(dataModule, &view);
  QItemSelectionModel* oldSelection = view.selectionModel();
  view.setModel(filter);
  // setModel gives the view a new selection model but leaves the old one alive, so it is deleted
  // here.
  delete oldSelection;
  // With no sort column, turning sorting on calls sort(-1), which keeps the stored order.
  view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view.setSortingEnabled(true);
  // This runs after setModel, so that view.selectionModel() is the filter's.
  LinkToCursor(view, filter->List(), *filter);
  return filter;
}

}  // namespace tessaline
