#pragma once
// The first page of the main form: the dossier list, the command panel and
// the help text.

#include <QWidget>

class QAction;
class QPlainTextEdit;
class QTableView;

namespace tessaline {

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

 signals:
  void CloseRequested();

 private:
  QTableView* grid_;
  QPlainTextEdit* memo_;
};

}  // namespace tessaline
