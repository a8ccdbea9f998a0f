#pragma once
// The lists of child records on the entry pages, each a read-only grid over
// the dialog's cursor with its add, edit and delete buttons, placed into
// the areas the pages keep for them: the construction records on the
// records page, the further contacts on the "その他" contact sub-page, the
// evaluations in the "第三者評価・表彰等" section.

#include <vector>

#include <QObject>

#include "widgets/db_grid_model.h"

class QTableView;

namespace tessaline {

class ChildRecordDialog;

namespace pages {
class EntryPages;
}

namespace store {
class TDM1;
}

class RecordLists : public QObject {
  Q_OBJECT
 public:
  struct Dialogs {
    ChildRecordDialog* moc;
    ChildRecordDialog* prv;
    ChildRecordDialog* company;
    ChildRecordDialog* evaluation;
  };
  RecordLists(pages::EntryPages& pages, Dialogs dialogs, QObject* parent);

  // The grids show the dialogs' cursors (bind the dialogs first).
  void Bind();
  void Unbind();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct List {
    QTableView* grid;
    ChildRecordDialog* dialog;
    std::vector<GridColumn> columns;
  };
  std::vector<List> lists_;
};

}  // namespace tessaline
