#pragma once
// The dossier list of the first page: every dossier of the store with its
// columns, narrowed by the search box and sorted by a click on a column's
// header. Whatever the search and the sort, the row the user chooses is the
// current row of NT_TBL_MAIN's cursor and the other way round, so that
// Edit, Delete, export and the check act on the dossier chosen.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include "dossier/dossier_list.h"
#include "mainwindow/problem_counter.h"

class QTableView;

namespace tessaline {

namespace store {
class Cursor;
class TDM1;
enum class CursorEvent;
}  // namespace store

class DossierListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The list of the store's dossiers, read anew whenever the rows of
  // NT_TBL_MAIN's cursor change. The data module must outlive the model.
  DossierListModel(store::TDM1& dataModule, QObject* parent = nullptr);
  ~DossierListModel() override;
  DossierListModel(const DossierListModel&) = delete;
  DossierListModel& operator=(const DossierListModel&) = delete;

  store::Cursor& cursor() const;
  // Calls `handler` after `event` of the cursor for as long as the model lives.
  void OnCursor(store::CursorEvent event, std::function<void()> handler);

  // Reads the list anew from the store's tables (the tables after
  // NT_TBL_MAIN may still be being read: their columns stay empty then).
  void Reload();
  // Reads the list anew unless it was read with every table.
  void ReadUnlessWhole();
  const ListedDossier& Dossier(int row) const { return dossiers_.at(static_cast<std::size_t>(row)); }
  // From now on counts in the background, after each reading of the list,
  // the problems of every stored dossier for the state column.
  void CountProblems();

  // The dates of the last saves read anew from the store's folder.
  void RefreshSaveDates();

  // Makes what a search, or a sort by `column`, needs; a list read anew
  // gets it again at once.
  void PrepareSearch();
  void PrepareSortKeys(ListColumn column);
  // The model row of NT_TBL_MAIN's row `id`; -1 when it has none.
  int RowOf(store::RowId id) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // The state column shows a new count of every dossier's problems.
  void ProblemsCounted();

 private:
  store::TDM1& dataModule_;
  std::vector<int> subscriptions_;
  std::vector<ListedDossier> dossiers_;
  bool readWhole_ = false;  // the last reading had every table
  bool searched_ = false;
  std::array<bool, kListColumnCount> sorted_{};
  std::map<std::string, int> problemCounts_;  // by registration number, as last counted
  std::unique_ptr<ProblemCounter> counter_;

  void ShowProblemCounts(std::vector<ListedDossier>& dossiers) const;
};

// The search and the sort over the list, which it owns.
class DossierListFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit DossierListFilter(store::TDM1& dataModule, QObject* parent = nullptr);

  DossierListModel& List() const { return list_; }

  // What the user typed into the search box.
  void SetSearch(const QString& typed);
  // Cells whose text holds what was searched for are marked.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  DossierListModel& list_;
  DossierSearch search_{""};
  QString typed_;
};

// Puts the list of the store's dossiers into `view` (replacing a model an
// earlier call set there, which the caller deletes), keeps the chosen row
// and NT_TBL_MAIN's current row together both ways. Returns the filter, the
// view's model, owned by the view; it starts in stored order.
DossierListFilter* BindDossierList(QTableView& view, store::TDM1& dataModule);

}  // namespace tessaline
