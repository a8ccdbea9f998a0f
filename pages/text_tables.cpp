/*
 * Builds and drives the five text tables of the descriptions. LayOutTextTable creates one table's
 * named controls, and the TextTables constructor finds them again by those names and connects
 * their signals. The table's text form lives in a hidden memo bound to the description field.
 * LoadTable parses that text into the count edits, the title and the grid, and SaveTable rebuilds
 * the text with HeldText and writes it through the memo. The loading_ flag keeps a load from
 * counting as an edit. tablePartsEditing_ is set only while the user is inside a title or count
 * edit. Typing in a cell, a title or a count calls form_.EnablePost.
 */
#include "pages/text_tables.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "common/blank_rule.h"
#include "common/text_width.h"
#include "dossier/dossier_format_checks.h"
#include "dossier/dossier_rows.h"
#include "dossier/text_table.h"
#include "dossier/text_table_names.h"
#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "pages/shown_controls.h"
#include "store/data_module.h"
#include "store/value_ops.h"
#include "widgets/db_memo.h"
#include "widgets/edit.h"
#include "widgets/key_hooks.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

constexpr const char* kTitle = "Tessaline";
constexpr int kColumnWidth = 130;
constexpr int kHeadingWidth = 20;
// Top of the grid inside its group box; LayOutTextTable also subtracts it from the box height to
// size the grid.
constexpr int kGridTop = 56;
// GridScroll stops this many pixels short of the grid, so the grid lands below the top of the page
// rather than at its edge.
constexpr int kScrollMargin = 100;
const QColor kHeadingColour(0, 128, 128);  // teal

// Object names are set in LayOutTextTable and looked up in the constructor through this one
// conversion, so the two sides match.
QString Name(const char* name) { return QString::fromLatin1(name); }

// A cell holds one line: a TAB or line break would break the text form.
QString OneLine(QString text) {
  // Each TAB, CR and LF becomes one space, so "a\tb\r\n" turns into "a b" followed by two spaces;
  // the length never changes.
  for (QChar& c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return text;
}

// Cells are typed in the edit of the entry pages, which refuses what CP932 cannot hold.
class CellDelegate : public QStyledItemDelegate {
 public:
  // Parented to the grid, so Qt deletes the delegate together with the grid.
  CellDelegate(MessageService& messages, TableGrid& grid)
      : QStyledItemDelegate(&grid), messages_(messages), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new Edit(messages_, parent);
    editor->setFrame(false);
    // textEdited fires only for user typing, not for setText, so a load never raises cellTyping; a
    // user keystroke lets the form enable posting before the cell is committed.
    QObject::connect(editor, &QLineEdit::textEdited, &grid_, &TableGrid::cellTyping);
    return editor;
  }

 private:
  MessageService& messages_;
  TableGrid& grid_;
};

}  // namespace

// Two 16 × 11 buttons are stacked to fill the 16 × 22 box. A click only emits changing(±1);
// position_ is changed later by udChangingEx, once it has accepted the step.
UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setGeometry(0, 0, 16, 11);
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setGeometry(0, 11, 16, 11);
  connect(up, &QToolButton::clicked, this, [this] { emit changing(1); });
  connect(down, &QToolButton::clicked, this, [this] { emit changing(-1); });
}

// Positions outside 0 … kMax are pulled to the nearer end, so setPosition(kMax + 1) stores kMax
// and setPosition(-1) stores 0.
void UpDown::setPosition(int position) { position_ = std::clamp(position, 0, kMax); }

TableGrid::TableGrid(MessageService& messages, QWidget* parent) : QTableWidget(kCells, kCells, parent) {
  QStringList letters, numbers;
  // Column headings run from 'A' upward and row headings from "1" upward; with 21 cells these are
  // A … U and 1 … 21.
  for (int i = 0; i < kCells; ++i) {
    letters << QString(QChar('A' + i));
    numbers << QString::number(i + 1);
  }
  setHorizontalHeaderLabels(letters);
  setVerticalHeaderLabels(numbers);
  // Row and column 21 are kept but never shown.
  setRowHidden(kCells - 1, true);
  setColumnHidden(kCells - 1, true);
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(kHeadingWidth);
  // Rows are fixed at 22 pixels. The heading stays kHeadingWidth wide, the same width
  // InitStringGrid sets again.
  verticalHeader()->setDefaultSectionSize(22);
  setItemDelegate(new CellDelegate(messages, *this));
  // Every cell gets an item here, so cellText, setCellText and setHeadingCounts dereference item()
  // without a null check.
  for (int row = 0; row < kCells; ++row) {
    for (int col = 0; col < kCells; ++col) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
      setItem(row, col, item);
    }
  }
}

// Text-form coordinates are 1-based and column-first, so cellText(1, 1) is item(0, 0); col and row
// must be within 1 … kCells.
QString TableGrid::cellText(int col, int row) const { return item(row - 1, col - 1)->text(); }

void TableGrid::setCellText(int col, int row, const QString& text) { item(row - 1, col - 1)->setText(text); }

// Column 0 receives the vertical heading labels, that is the row numbers. Columns 1 … kCells
// receive the cell texts as CP932, and a text that CP932 cannot hold becomes an empty cell.
TextGrid TableGrid::cells() const {
  TextGrid grid;
  for (int row = 1; row <= kCells; ++row) {
    grid.Cell(0, row) = verticalHeaderItem(row - 1) ? verticalHeaderItem(row - 1)->text().toStdString() : "";
    for (int col = 1; col <= kCells; ++col) grid.Cell(col, row) = ToSjis(cellText(col, row)).value_or(std::string());
  }
  return grid;
}

// Without an open editor on a valid current index this equals cells(). With one, the editor's
// text, flattened to one line, replaces that single cell.
TextGrid TableGrid::typedCells() const {
  TextGrid grid = cells();
  const QModelIndex at = currentIndex();
  if (state() != QAbstractItemView::EditingState || !at.isValid()) return grid;
  if (const auto* editor = qobject_cast<const QLineEdit*>(indexWidget(at)))
    grid.Cell(at.column() + 1, at.row() + 1) = ToSjis(OneLine(editor->text())).value_or(std::string());
  return grid;
}

// A cell is a heading when it lies in the first cols columns or the first rows rows. With cols = 1
// and rows = 2, all of column A and all of rows 1 and 2 are painted teal.
void TableGrid::setHeadingCounts(int cols, int rows) {
  headingCols_ = cols;
  headingRows_ = rows;
  // Changing a background emits itemChanged, which would reach StrgGrdSetEditText and enable
  // posting; blocking the signals keeps repainting from counting as an edit.
  const QSignalBlocker paintingIsNoEdit(this);
  for (int row = 1; row <= kCells; ++row) {
    for (int col = 1; col <= kCells; ++col) {
      const bool heading = col <= cols || row <= rows;
      item(row - 1, col - 1)->setBackground(heading ? QBrush(kHeadingColour) : QBrush());
    }
  }
}

// Every control is named from TextTableNamed(field), and the TextTables constructor later finds
// them by exactly these names, so this must run for all five tables first.
void LayOutTextTable(QGroupBox* area, const char* field, MessageService& messages) {
  const TextTableNames& names = TextTableNamed(field);
  auto* titleCaption = new QLabel(QStringLiteral("表タイトル"), area);
  titleCaption->setGeometry(10, 24, 70, 20);
  auto* title = new Edit(messages, area);
  title->setObjectName(Name(names.title));
  title->setGeometry(80, 22, 400, 22);
  auto* colCaption = new QLabel(QStringLiteral("見出し 列数 "), area);
  colCaption->setGeometry(500, 24, 80, 20);
  // Lays out one heading count: an edit of at most 2 bytes, with input methods off and keys
  // filtered by ChkTableParts, and its up-down placed 27 pixels to the right.
  const auto count = [&](const char* editName, const char* upDownName, int x) {
    auto* edit = new Edit(messages, area);
    edit->setObjectName(Name(editName));
    edit->setGeometry(x, 22, 26, 22);
    edit->setMaxBytes(2);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    SetCharFilter(*edit, ChkTableParts);
    auto* upDown = new UpDown(area);
    upDown->setObjectName(Name(upDownName));
    upDown->setGeometry(x + 27, 22, 16, 22);
  };
  count(names.colCount, names.colUpDown, 580);
  auto* rowCaption = new QLabel(QStringLiteral("行数"), area);
  rowCaption->setGeometry(640, 24, 40, 20);
  count(names.rowCount, names.rowUpDown, 680);
  auto* grid = new TableGrid(messages, area);
  grid->setObjectName(Name(field));
  // The grid fills the box below kGridTop, with 10 pixels on each side and 8 at the bottom.
  grid->setGeometry(10, kGridTop, area->width() - 20, area->height() - kGridTop - 8);
  // The table's text form, in its description field; never shown.
  auto* memo = new DBMemo(messages, area);
  memo->setObjectName(Name(names.memo));
  memo->setVisible(false);
}

// Every named control must already exist under the pages, since the parts are taken with ControlAs
// and used without null checks.
TextTables::TextTables(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages)
    : pages_(pages), dm_(dm), form_(form), messages_(messages) {
  for (int t = 0; t < kTableCount; ++t) {
    const TextTableNames& names = TextTableNamesList()[static_cast<std::size_t>(t)];
    TextTableParts& parts = parts_[static_cast<std::size_t>(t)];
    parts.field = names.field;
    parts.grid = pages_.ControlAs<TableGrid>(Name(names.field));
    parts.title = pages_.ControlAs<Edit>(Name(names.title));
    parts.colCount = pages_.ControlAs<Edit>(Name(names.colCount));
    parts.colUpDown = pages_.ControlAs<UpDown>(Name(names.colUpDown));
    parts.rowCount = pages_.ControlAs<Edit>(Name(names.rowCount));
    parts.rowUpDown = pages_.ControlAs<UpDown>(Name(names.rowUpDown));
    parts.memo = pages_.ControlAs<DBMemo>(Name(names.memo));
    Connect(static_cast<Table>(t));
  }
  // Puts "0" into empty count edits before the memos are bound.
  InitStringGrid();
  for (TextTableParts& parts : parts_) {
    // Binding follows Connect, so if binding reports changed or fieldShown, LoadTable already
    // receives it.
    parts.memo->bind(dm_.cursor("NT_TBL_DESCRIPTION"), parts.field);
    // QPointers let the destructor skip memos whose page has already deleted them.
    memos_.emplace_back(parts.memo);
  }
}

TextTables::~TextTables() {
  // The controls may have gone with their page already.
  for (QPointer<DBMemo>& memo : memos_)
    if (!memo.isNull()) memo->unbind();
}

void TextTables::Connect(Table table) {
  TextTableParts& parts = parts_[static_cast<std::size_t>(table)];
  // The grid shows the stored table each time the field is shown, also when
  // its text equals what the memo held: the grid may hold edits since.
  connect(parts.memo, &DBMemo::changed, this, [this, table, memo = parts.memo] {
    // A change reported while the memo itself is loading is skipped; the fieldShown connection
    // below loads the table in that case.
    if (!memo->loading()) LoadTable(table);
  });
  connect(parts.memo, &DBMemo::fieldShown, this, [this, table] { LoadTable(table); });
  // The first keystroke in a cell is a change, before the cell is committed.
  connect(parts.grid, &TableGrid::cellTyping, this, [this] { form_.EnablePost(); });
  // A committed cell passes through StrgGrdSetEditText, which flattens line breaks and then
  // enables posting.
  connect(parts.grid, &QTableWidget::itemChanged, this,
          [this, table](QTableWidgetItem* item) { StrgGrdSetEditText(table, *item); });
  // Entering any of the three edits marks the user as editing table parts; leaving clears the mark
  // and normalizes the text.
  for (Edit* edit : {parts.title, parts.colCount, parts.rowCount}) {
    connect(edit, &Edit::entered, this, [this] { TablePartsEnter(); });
    connect(edit, &Edit::exiting, this, [this, edit] { TablePartsExit(*edit); });
  }
  // Only the title goes straight to TablePartsChange; the count edits first pass through
  // CountChange, which normalizes them and repaints the headings.
  connect(parts.title, &QLineEdit::textChanged, this, [this, edit = parts.title] { TablePartsChange(*edit); });
  for (auto [edit, upDown] : {std::pair{parts.colCount, parts.colUpDown}, std::pair{parts.rowCount, parts.rowUpDown}}) {
    connect(edit, &QLineEdit::textChanged, this, [this, table, edit] { CountChange(table, *edit); });
    connect(upDown, &UpDown::changing, this,
            [this, table, edit, upDown](int direction) { udChangingEx(table, *edit, *upDown, direction); });
  }
  // A mouse release on the header (the end of a column resize) or on the grid reaches eventFilter,
  // which narrows a column wider than the grid.
  parts.grid->horizontalHeader()->viewport()->installEventFilter(this);
  parts.grid->installEventFilter(this);
  // Leaving the grid (not for its own cell editor) tidies its cells.
  connect(qApp, &QApplication::focusChanged, this,
          [this, table, grid = QPointer<TableGrid>(parts.grid)](QWidget* old, QWidget* now) {
            if (grid.isNull()) return;
            const auto inside = [&grid](QWidget* w) { return w != nullptr && (w == grid || grid->isAncestorOf(w)); };
            if (inside(old) && !inside(now)) sgExit(table);
          });
}

// Events are only observed, never consumed: the base class decides what happens to them.
bool TextTables::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (TextTableParts& parts : parts_) {
      if (watched == parts.grid->horizontalHeader()->viewport() || watched == parts.grid)
        SetStringGridMaxWidths(*parts.grid);
    }
  }
  return QObject::eventFilter(watched, event);
}

void TextTables::InitStringGrid() {
  for (TextTableParts& parts : parts_) {
    parts.grid->verticalHeader()->setFixedWidth(kHeadingWidth);
    // Leaves a count that already holds text untouched; the caret goes after the "0".
    for (Edit* count : {parts.colCount, parts.rowCount})
      if (count->text().isEmpty()) count->setTextAndCaret(QStringLiteral("0"), 1);
  }
}

void TextTables::SaveDossier() {
  // Saves in enum order: summary, novelty, method, unit cost, tests.
  for (int t = 0; t < kTableCount; ++t) SaveTable(static_cast<Table>(t));
}

// The counts and the title are converted to CP932, and text CP932 cannot hold becomes empty. The
// title is flattened to one line first, and TableText assembles the stored form.
std::string TextTables::HeldText(Table table, const TextGrid& cells) const {
  const TextTableParts& parts = parts_[static_cast<std::size_t>(table)];
  const auto stored = [](const QString& text) { return ToSjis(text).value_or(std::string()); };
  return TableText(cells, stored(parts.colCount->text()), stored(parts.rowCount->text()),
                   stored(OneLine(parts.title->text())));
}

// A table whose memo has no cursor is skipped. The others are compared in stored form with the
// field's current value, using typedCells so an open cell editor counts. An entry is added only
// when the two differ.
void TextTables::UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const {
  for (int t = 0; t < kTableCount; ++t) {
    const TextTableParts& parts = parts_[static_cast<std::size_t>(t)];
    const DBMemo& memo = *parts.memo;
    if (memo.cursor() == nullptr) continue;
    const std::string text = memo.link().toStoredForm(HeldText(static_cast<Table>(t), parts.grid->typedCells()));
    if (text != store::FieldText(memo.link().value())) texts.push_back({memo.cursor(), memo.link().fieldName(), text});
  }
}

void TextTables::SaveTable(Table table) {
  TextTableParts& parts = parts_[static_cast<std::size_t>(table)];
  store::Cursor& description = dm_.cursor("NT_TBL_DESCRIPTION");
  // The description cursor is put into edit mode only from browse; in any other state it is left
  // as it is.
  if (description.state() == store::CursorState::kBrowse) description.edit();
  const std::string text = HeldText(table, parts.grid->cells());
  QString shown = FromSjis(text);
  // The memo takes lines separated by LF, so the CR LF pairs of the CP932 text form are reduced
  // before setText.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  parts.memo->setText(shown);
  parts.memo->flush();
}

// Everything is cleared first, so a memo with no text or empty text leaves a blank grid, an empty
// title and both counts at "0". The grid's signals are blocked and loading_ is set, so neither the
// cells nor the title and count edits enable posting during the load.
void TextTables::LoadTable(Table table) {
  TextTableParts& parts = parts_[static_cast<std::size_t>(table)];
  loading_ = true;
  const QSignalBlocker quietGrid(parts.grid);
  for (int row = 1; row <= TableGrid::kCells; ++row)
    for (int col = 1; col <= TableGrid::kCells; ++col) parts.grid->setCellText(col, row, {});
  parts.title->setTextAndCaret({}, 0);
  parts.colCount->setTextAndCaret(QStringLiteral("0"), 1);
  parts.rowCount->setTextAndCaret(QStringLiteral("0"), 1);
  const std::optional<std::string> stored = parts.memo->storedText();
  if (stored && !stored->empty()) {
    const TableLoad load = ParseTableText(*stored);
    // On a parse failure, an error naming the bad number is shown and the table stays cleared;
    // loading_ is reset before the message box opens.
    if (!load.ok) {
      loading_ = false;
      messages_.Show(Message{kTitle, "'" + FromSjis(load.badNumber).toStdString() + "' は整数ではありません",
                             MessageIcon::Error, kOk});
      return;
    }
    const LoadedTable& loaded = load.table;
    // If this changes a count's text, CountChange runs and repaints the heading cells for the
    // loaded counts.
    parts.colCount->setTextAndCaret(FromSjis(loaded.headingCols), 0);
    parts.rowCount->setTextAndCaret(FromSjis(loaded.headingRows), 0);
    // Positions come from the parsed numbers, and setPosition clamps them to 0 … kMax.
    parts.colUpDown->setPosition(loaded.headingColsValue);
    parts.rowUpDown->setPosition(loaded.headingRowsValue);
    parts.title->setTextAndCaret(FromSjis(loaded.title), 0);
    for (int row = 1; row <= TableGrid::kCells; ++row)
      for (int col = 1; col <= TableGrid::kCells; ++col)
        parts.grid->setCellText(col, row, FromSjis(loaded.grid.Cell(col, row)));
  }
  loading_ = false;
}

void TextTables::LoadTables() {
  for (int t = 0; t < kTableCount; ++t) LoadTable(static_cast<Table>(t));
}

// Looks for the grid in the four page panels. A grid 450 pixels down its panel gives 350, one at
// 60 gives 0, and a grid found in none of them gives 0.
int TextTables::GridScroll(Table table) const {
  TableGrid* grid = parts_[static_cast<std::size_t>(table)].grid;
  for (int page = 0; page < 4; ++page) {
    QWidget* panel = pages_.Panel(page);
    if (panel->isAncestorOf(grid)) return std::max(0, grid->mapTo(panel, QPoint(0, 0)).y() - kScrollMargin);
  }
  return 0;
}

void TextTables::PutChecks(CheckChain& chain) {
  for (int t = 0; t < kTableCount; ++t) {
    const TextTableNames& names = TextTableNamesList()[static_cast<std::size_t>(t)];
    // Each check reads the shown controls at the moment it runs, not the stored field; only a
    // failure gets a scroll position.
    chain.Put(names.checkPlace, NamedCheck{[this, t, field = names.field] {
                                             std::optional<CheckFailure> failure =
                                                 CheckTableLength(pages_.Shown(), field);
                                             if (failure) failure->scroll = GridScroll(static_cast<Table>(t));
                                             return failure;
                                           },
                                           {}});
  }
}

// Ignored while loading.
void TextTables::StrgGrdSetEditText(Table table, QTableWidgetItem& item) {
  if (loading_) return;
  const QString oneLine = OneLine(item.text());
  if (oneLine != item.text()) {
    // Writing the flattened text fires itemChanged again. The second pass finds a single line and
    // enables posting.
    item.setText(oneLine);  // comes back here once more
    return;
  }
  (void)table;
  form_.EnablePost();
}

// Runs when focus leaves the grid. Each non-empty cell is converted to CP932 and its width
// normalized, then double blanks are removed one by one until none remain. A cell is rewritten
// only when that changes it, so an untouched cell does not enable posting through itemChanged.
void TextTables::sgExit(Table table) {
  TableGrid& grid = *parts_[static_cast<std::size_t>(table)].grid;
  for (int row = 1; row <= TableGrid::kCells; ++row) {
    for (int col = 1; col <= TableGrid::kCells; ++col) {
      const QString text = grid.cellText(col, row);
      if (text.isEmpty()) continue;
      std::string bytes = NormalizeWidth(ToSjis(text).value_or(std::string()));
      while (const auto edit = RemoveOneDoubleBlank(bytes)) bytes = edit->text;
      const QString normal = FromSjis(bytes);
      if (normal != text) grid.setCellText(col, row, normal);
    }
  }
}

// The caret goes to the end of the normalized text.
void TextTables::TablePartsExit(Edit& edit) {
  tablePartsEditing_ = false;
  const QString normal = NormalizedText(edit.text());
  if (normal != edit.text()) edit.setTextAndCaret(normal, static_cast<int>(normal.size()));
}

// Posting is enabled only between entering and leaving the edit and not during a load, so a loaded
// value never counts as an edit; the space check runs in every case.
void TextTables::TablePartsChange(Edit& edit) {
  if (tablePartsEditing_ && !loading_) form_.EnablePost();
  FieldRules::EditSpaceCheck(edit);
}

// Counts are normalized through HeadingCountText. Rewriting a count re-enters here with text that
// passes unchanged, and only then is the change recorded. Text that is not a number paints as 0
// heading cells.
void TextTables::CountChange(Table table, Edit& edit) {
  const QString shown = FromSjis(HeadingCountText(ToSjis(edit.text()).value_or(std::string())));
  if (shown != edit.text()) {
    edit.setTextAndCaret(shown, 1);  // comes back here
    return;
  }
  TablePartsChange(edit);
  TextTableParts& parts = parts_[static_cast<std::size_t>(table)];
  parts.grid->setHeadingCounts(parts.colCount->text().toInt(), parts.rowCount->text().toInt());
}

// Called from an arrow click while focus may be elsewhere, so the editing mark is raised around
// TablePartsChange to make the step enable posting. The step goes through the up-down's clamp, and
// setting the edit's text then leads on to CountChange.
void TextTables::udChangingEx(Table table, Edit& edit, UpDown& upDown, int direction) {
  // An arrow at the end of the range changes nothing, so it is no change.
  const int count = edit.text().toInt();
  // With a count equal to kMax and the up arrow, clamp gives kMax again, so nothing happens; the
  // same holds for 0 and the down arrow.
  if (std::clamp(count + direction, 0, UpDown::kMax) == count) return;
  tablePartsEditing_ = true;
  TablePartsChange(edit);
  tablePartsEditing_ = false;
  upDown.setPosition(edit.text().toInt() + direction);
  edit.setTextAndCaret(QString::number(upDown.position()), 1);
  (void)table;
}

void TextTables::SetStringGridMaxWidths(TableGrid& grid) {
  // The limit is the grid width less its heading width less 40: a 700-pixel grid with a 20-pixel
  // heading gives 640. Only the first column wider than that is narrowed per call.
  const int limit = grid.width() - grid.verticalHeader()->width() - 40;
  for (int col = 0; col < grid.columnCount(); ++col) {
    if (grid.columnWidth(col) > limit) {
      grid.setColumnWidth(col, limit);
      return;
    }
  }
}

}  // namespace tessaline::pages
