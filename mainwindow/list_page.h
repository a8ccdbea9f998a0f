#pragma once
// The first page of the main form: the dossier list, the command panel and
// the help text.

#include <QWidget>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace tessaline {

class DossierListFilter;

namespace store {
class TDM1;
}

struct ListPageActions {
  QAction* newDossier;
  QAction* edit;
  QAction* remove;
  QAction* exportDossier;
  QAction* import;
  QAction* checkReport;
};

class ListPage : public QWidget {
  Q_OBJECT
 public:
  ListPage(const ListPageActions& actions, QWidget* parent = nullptr);

  QTableView* Grid() const { return grid_; }
  QPlainTextEdit* HelpMemo() const { return memo_; }
  QLineEdit* SearchBox() const { return search_; }

  // Lists the store's dossiers (searched as the box says, in the sort last
  // chosen); the list is read anew when its rows change.
  void ShowDossiers(store::TDM1& dataModule);
  // The tables after NT_TBL_MAIN have been read: fills the columns they
  // give, unless the list was read after them, and from now on counts the
  // problems of the stored dossiers in the background.
  void CompleteColumns();
  // The dates of the last saves, after a save or an import.
  void RefreshSaveDates();
  // Lets go of the store: the list is empty.
  void Clear();

 signals:
  void CloseRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowSearch();

  ListPageActions actions_;
  QLineEdit* search_;
  QTableView* grid_;
  QPlainTextEdit* memo_;
  DossierListFilter* filter_ = nullptr;
};

}  // namespace tessaline
