#pragma once
// The list of the check report "入力チェック": every problem of a dossier
// with its message, page and field, as the user knows them, under a title
// naming the dossier. Choosing an entry (double click, Enter or the button)
// closes the list and reports the entry.

#include <vector>

#include <QDialog>

#include "dossier/check_chain.h"

class QTableWidget;

namespace tessaline {

class CheckReportDialog : public QDialog {
  Q_OBJECT
 public:
  // `regNo` and `title` name the dossier checked.
  CheckReportDialog(std::vector<CheckFailure> entries, const QString& regNo, const QString& title, QWidget* parent);

  const std::vector<CheckFailure>& Entries() const { return entries_; }
  QTableWidget* List() const { return list_; }
  // Chooses the entry at `row`, as the user does.
  void Choose(int row);

 signals:
  void EntryChosen(int row);

 private:
  std::vector<CheckFailure> entries_;
  QTableWidget* list_;
};

}  // namespace tessaline
