#pragma once
// The five text tables of the descriptions: a 20 × 20 grid (with a hidden
// row and column 21), a title, two heading counts with up-down arrows and
// a hidden memo bound to the description field that keeps the table's text
// form. Opening a dossier changes the memo, which reloads the grid; saving
// writes the grid back through the memo.

#include <array>
#include <string>
#include <vector>

#include <QPointer>
#include <QTableWidget>

#include "common/message_service.h"
#include "dossier/check_chain.h"
#include "dossier/text_grid.h"
#include "dossier/text_table_names.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"
#include "pages/panel_builder.h"

class QGroupBox;
class QToolButton;

namespace tessaline {

class DBMemo;
class Edit;

namespace store {
class TDM1;
}

namespace pages {

class EntryPages;

// The up-down arrows beside a heading count (range 0 … 3).
class UpDown : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMax = kMaxHeadingCount;
  explicit UpDown(QWidget* parent = nullptr);
  int position() const { return position_; }
  void setPosition(int position);
 signals:
  // An arrow was pressed: +1 up, -1 down.
  void changing(int direction);

 private:
  int position_ = 0;
};

// The grid of one table: cell (col, row) of the text form is item (row - 1, col - 1).
class TableGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kCells = TextGrid::kSize - 1;  // 21, the last one hidden
  TableGrid(MessageService& messages, QWidget* parent = nullptr);
  QString cellText(int col, int row) const;
  void setCellText(int col, int row, const QString& text);
  // The cells as CP932 (the row numbers of column 0 included).
  TextGrid cells() const;
  // The cells as the user sees them: a cell whose editor is open holds the
  // editor's text, not yet committed to the cell.
  TextGrid typedCells() const;
  // Paints the heading cells teal.
  void setHeadingCounts(int cols, int rows);
  int headingCols() const { return headingCols_; }
  int headingRows() const { return headingRows_; }

 signals:
  // The user typed in a cell's editor (the cell is not committed yet).
  void cellTyping();

 private:
  int headingCols_ = 0;
  int headingRows_ = 0;
};

// The parts of one table, found by their names.
struct TextTableParts {
  std::string field;  // the description field, also the grid's name
  TableGrid* grid = nullptr;
  Edit* title = nullptr;
  Edit* colCount = nullptr;
  UpDown* colUpDown = nullptr;
  Edit* rowCount = nullptr;
  UpDown* rowUpDown = nullptr;
  DBMemo* memo = nullptr;
};

// Creates one table's controls in `area`.
void LayOutTextTable(QGroupBox* area, const char* field, MessageService& messages);

class TextTables : public QObject, public DossierSteps {
  Q_OBJECT
 public:
  // In the order of saving: summary, novelty, method, unit cost, tests.
  enum Table { kSummary, kFeature, kMethod, kCost, kTest, kTableCount };

  TextTables(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages);
  ~TextTables() override;

  // Opening and New show the stored tables, whatever the grids held before.
  void NewDossier() override { LoadTables(); }
  void EditDossier() override { LoadTables(); }
  void SaveDossier() override;
  void UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const override;
  // The five length checks, each at its place of the chain; a failure
  // scrolls the page so that the grid shows.
  void PutChecks(CheckChain& chain);

  const TextTableParts& Parts(Table table) const { return parts_.at(static_cast<std::size_t>(table)); }

  void SaveTable(Table table);
  // The table's text as `cells` (of its grid) and its edits hold it.
  std::string HeldText(Table table, const TextGrid& cells) const;
  void LoadTable(Table table);
  void LoadTables();
  // The scroll position of the grid's page that brings the grid into view.
  int GridScroll(Table table) const;

  void InitStringGrid();
  void StrgGrdSetEditText(Table table, QTableWidgetItem& item);
  void sgExit(Table table);
  void TablePartsEnter() { tablePartsEditing_ = true; }
  void TablePartsExit(Edit& edit);
  void TablePartsChange(Edit& edit);
  void CountChange(Table table, Edit& edit);
  void udChangingEx(Table table, Edit& edit, UpDown& upDown, int direction);
  void SetStringGridMaxWidths(TableGrid& grid);
  bool TablePartsEditing() const { return tablePartsEditing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Connect(Table table);

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  MessageService& messages_;
  std::array<TextTableParts, kTableCount> parts_;
  std::vector<QPointer<DBMemo>> memos_;
  bool tablePartsEditing_ = false;
  bool loading_ = false;
};

}  // namespace pages
}  // namespace tessaline
