/*
 * Builds the first page of the main form: a search box above a read-only table of dossiers with
 * single-row selection, a panel of command buttons bound to the caller's actions, and a help memo.
 * ShowDossiers binds the table to a store through BindDossierList and keeps the returned filter in
 * filter_. CompleteColumns, RefreshSaveDates and FollowSearch use that filter and do nothing while
 * it is null, and Clear deletes the table's model and nulls it. Typing in the search box narrows
 * the filter and enables or disables the actions on the chosen dossier. The sort the user picks is
 * kept in QSettings and applied again by the next ShowDossiers.
 */
#include "mainwindow/list_page.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "mainwindow/action_button.h"
#include "mainwindow/dossier_list_model.h"

namespace tessaline {
namespace {

// Puts the button in column 0 and the label in column 1 of `row`, joining the label's lines with
// newlines. The button starts without text, so its caller or the binding gives it one. The close
// row's label is later found by itemAtPosition(row, 1), so labels must stay in column 1.
QPushButton* AddCommand(QGridLayout* grid, int row, const QString& buttonName, const QStringList& labelLines,
                        QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(buttonName);
  button->setMinimumWidth(150);
  auto* label = new QLabel(labelLines.join(QLatin1Char('\n')), parent);
  grid->addWidget(button, row, 0);
  grid->addWidget(label, row, 1);
  return button;
}

// Wide enough for `widest` in the list's font: the margins a cell keeps on
// either side of its text, its grid line and a pixel for rounding.
int FittingWidth(const QTableView& grid, const QString& widest) {
  // The focus frame margin plus one pixel on each side, two pixels more for grid line and
  // rounding. With a margin metric of 2 and a text 70 pixels wide, this gives 70 + 2 × 3 + 2 = 78.
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return grid.fontMetrics().horizontalAdvance(widest) + 2 * margin + 2;
}

}  // namespace

ListPage::ListPage(const ListPageActions& actions, QWidget* parent)
    : QWidget(parent),
      actions_(actions),
      search_(new QLineEdit(this)),
      grid_(new QTableView(this)),
      memo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("TabSheet1"));

  auto* heading = new QLabel(QStringLiteral("入力されている新技術一覧"), this);
  search_->setObjectName(QStringLiteral("SearchBox"));
  search_->setPlaceholderText(QStringLiteral("検索（登録番号・技術名称・副題・開発会社・販売会社・従来技術）"));
  search_->setClearButtonEnabled(true);
  // Lets eventFilter see Esc in the search box.
  search_->installEventFilter(this);
  // Every keystroke or clear re-filters the list at once and re-decides which actions are enabled.
  connect(search_, &QLineEdit::textChanged, this, &ListPage::FollowSearch);
  auto* find = new QShortcut(QKeySequence::Find, this);
  // Ctrl+F, or the platform's Find key, moves focus to the box and selects its text, so that
  // typing replaces the previous search.
  connect(find, &QShortcut::activated, search_, [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
  });
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->verticalHeader()->setDefaultSectionSize(20);  // one line of text per dossier
  // actions.edit must already exist here, because the connection is made to it directly.
  connect(grid_, &QTableView::doubleClicked, actions.edit, &QAction::trigger);
  // Lets eventFilter turn Enter and Delete in the list into the edit and remove actions.
  grid_->installEventFilter(this);
  // Each sort the user chooses is the list's sort at the next start too.
  connect(grid_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [](int section, Qt::SortOrder order) {
    // These are the keys ShowDossiers reads back; the order is stored as an int and cast back
    // there.
    QSettings settings;
    settings.setValue(QStringLiteral("DossierList/sortColumn"), section);
    settings.setValue(QStringLiteral("DossierList/sortOrder"), static_cast<int>(order));
  });

  auto* panel = new QGroupBox(QStringLiteral("データ処理方法を選択してください"), this);
  panel->setObjectName(QStringLiteral("GroupBox1"));
  panel->setStyleSheet(QStringLiteral("QGroupBox { color: blue; font-weight: bold; }"));
  auto* commands = new QGridLayout(panel);
  BindButtonToAction(AddCommand(commands, 0, QStringLiteral("Button5"), {QStringLiteral("データを新規に作成します。")}, panel),
                     actions.newDossier);
  BindButtonToAction(AddCommand(commands, 1, QStringLiteral("Button4"),
                                {QStringLiteral("”新技術一覧”で選択されているデータを編集します。")}, panel),
                     actions.edit);
  BindButtonToAction(AddCommand(commands, 2, QStringLiteral("Button1"),
                                {QStringLiteral("”新技術一覧”で選択されているデータを削除します。")}, panel),
                     actions.remove);
  auto* exportButton = AddCommand(commands, 3, QStringLiteral("Button2"),
                                  {QStringLiteral("”新技術一覧”で選択されているデータをＦＤ等に保存"), QStringLiteral("します。")},
                                  panel);
  BindButtonToAction(exportButton, actions.exportDossier, QStringLiteral("提出用ファイル作成"));
  auto* importButton =
      AddCommand(commands, 4, QStringLiteral("Button3"), {QStringLiteral("FD等よりデータを取り込みます。")}, panel);
  BindButtonToAction(importButton, actions.import, QStringLiteral("データ取り込み"));
  auto* checkButton = AddCommand(commands, 5, QStringLiteral("BtnCheckReport"),
                                 {QStringLiteral("”新技術一覧”で選択されているデータの入力内容を"), QStringLiteral("まとめてチェックします。")},
                                 panel);
  BindButtonToAction(checkButton, actions.checkReport);
  // One constant for both uses, so that the label styled green below is the one in the close
  // button's row.
  constexpr int kCloseRow = 6;
  auto* closeButton =
      AddCommand(commands, kCloseRow, QStringLiteral("BitBtn1"), {QStringLiteral("プログラムを終了します。")}, panel);
  closeButton->setText(QStringLiteral("閉じる"));
  closeButton->setStyleSheet(QStringLiteral("color: green;"));
  // Reaches the label through the layout because AddCommand returns only the button.
  commands->itemAtPosition(kCloseRow, 1)->widget()->setStyleSheet(QStringLiteral("color: green;"));
  // Closing is a signal rather than one of the actions, leaving it to the owner of the page.
  connect(closeButton, &QPushButton::clicked, this, &ListPage::CloseRequested);

  memo_->setObjectName(QStringLiteral("Memo1"));
  // No wrapping, and both scroll bars are always shown, so long help lines scroll sideways instead
  // of breaking.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // The panel sits beside the memo, and the memo takes the spare width. Above them, the table
  // takes the spare height, and the search box stretches to the right of the heading.
  auto* lower = new QHBoxLayout;
  lower->addWidget(panel);
  lower->addWidget(memo_, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(heading);
  top->addStretch();
  top->addWidget(search_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addLayout(lower);
}

void ListPage::ShowDossiers(store::TDM1& dataModule) {
  // The sort the user last chose (binding the list resets the header's).
  const QSettings settings;
  // -1 when no sort was ever saved, so the range check below skips sorting and the list keeps the
  // model's order.
  const int sortColumn = settings.value(QStringLiteral("DossierList/sortColumn"), -1).toInt();
  const auto order = static_cast<Qt::SortOrder>(settings.value(QStringLiteral("DossierList/sortOrder"), 0).toInt());
  // The new filter replaces any earlier one.
  filter_ = BindDossierList(*grid_, dataModule);
  // The box may still hold a search from before, so the new list starts narrowed the same way.
  filter_->SetSearch(search_->text());
  // The number is searched but not shown, as in the list of old; the title
  // takes what the other columns leave.
  grid_->setColumnHidden(0, true);
  // The dates are shown whole whatever the font.
  const int widths[] = {80,
                        380,
                        130,
                        56,
                        FittingWidth(*grid_, QStringLiteral("0000/00/00")),
                        84,
                        FittingWidth(*grid_, QStringLiteral("0000/00/00 00:00"))};
  // One width per column, by position in the array above.
  for (int column = 0; column < filter_->columnCount(); ++column) grid_->setColumnWidth(column, widths[column]);
  // A saved column outside the current columns is ignored. For example, a saved 7 is skipped when
  // there are 7 columns (0 to 6).
  if (sortColumn >= 0 && sortColumn < filter_->columnCount()) grid_->sortByColumn(sortColumn, order);
  // Updates the actions' enabled state for the rows the new list shows.
  FollowSearch();
}

void ListPage::CompleteColumns() {
  // Before ShowDossiers or after Clear there is no list to complete.
  if (filter_ == nullptr) return;
  filter_->List().ReadUnlessWhole();
  filter_->List().CountProblems();
}

void ListPage::RefreshSaveDates() {
  if (filter_ != nullptr) filter_->List().RefreshSaveDates();
}

void ListPage::Clear() {
  // The view is given no model before the old one is deleted, so it never refers to a deleted
  // model. filter_ is then nulled so the other methods stop using it.
  QAbstractItemModel* model = grid_->model();
  grid_->setModel(nullptr);
  delete model;
  filter_ = nullptr;
}

// The actions that work on the chosen dossier wait while the search shows none.
void ListPage::FollowSearch() {
  if (filter_ == nullptr) return;
  filter_->SetSearch(search_->text());
  // Enabled when rows remain or the search is blank. A search for "xyz" that matches nothing gives
  // 0 rows and a non-blank text, which disables the actions. An empty store with an empty box
  // keeps them enabled.
  const bool chosen = filter_->rowCount() > 0 || search_->text().trimmed().isEmpty();
  for (QAction* action : {actions_.edit, actions_.remove, actions_.exportDossier, actions_.checkReport})
    action->setEnabled(chosen);
}

// Esc in the search box clears it; in the list Enter opens the chosen
// dossier and Delete deletes it (asking first, as the button does).
bool ListPage::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled; everything else keeps its normal handling.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Esc in an empty box is not consumed, so it reaches whatever else handles Esc.
  if (watched == search_ && key == Qt::Key_Escape && !search_->text().isEmpty()) {
    search_->clear();
    return true;
  }
  // Without a current row, Enter and Delete keep the table's own behaviour.
  if (watched == grid_ && grid_->currentIndex().isValid()) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      actions_.edit->trigger();
      return true;
    }
    if (key == Qt::Key_Delete) {
      actions_.remove->trigger();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tessaline
