/*
 * Builds and runs the comparison dialog. It has a fixed header with the titles and OK/Cancel, and
 * a scrolling panel with the base quantity, the cost and duration boxes with their change rates,
 * and two lists of cost lines, each driven by its own line window. Bind ties the eight boxes to
 * the NT_TBL_COMPARE_MAIN cursor by their object names and the grids to the line cursors. A change
 * to a line total is copied into the matching cost box, which recomputes the rate and emits
 * figuresChanged. btnCmpClick opens the dialog once GetCmpTitle has made sure a comparison row
 * exists; OK posts that row or drops it, and Cancel also restores the lines taken at opening.
 */
#include "dialogs/frm_compare.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "common/string_helpers.h"
#include "dialogs/frm_compare_lines.h"
#include "dialogs/scrolling_panel.h"
#include "dialogs/shown_figure.h"
#include "dialogs/table_write.h"
#include "dossier/comparison_rows.h"
#include "dossier/cost_comparison.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "store/registration_numbers.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid_model.h"
#include "widgets/grid_helpers.h"
#include "widgets/key_hooks.h"

namespace tessaline {

namespace {

using pages::FieldRules;
namespace cc = cost_comparison;

constexpr const char* kTitle = "Tessaline";
constexpr const char* kConfirm = "確認";
constexpr const char* kCompareMain = "NT_TBL_COMPARE_MAIN";
constexpr int kGridHeight = 200;

// The Japanese literals are UTF-8 bytes, so they are read with fromUtf8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* Text(QWidget* parent, const char* text, int x, int y, int width = 300, const char* name = nullptr) {
  auto* label = new QLabel(U(text), parent);
  label->setGeometry(x, y, width, 20);
  // Only labels given a name get an object name, so that code elsewhere can find them by name.
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* button = new QPushButton(U(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, 90, 26);
  // Buttons in a QDialog are auto-default unless told otherwise, so without this Enter in a box
  // could press one of them.
  button->setAutoDefault(false);
  return button;
}

// Each column is a field name, a caption and a width. The widths add up to 610 pixels and fit in
// the 640-pixel grid.
std::vector<GridColumn> LineColumns() {
  return {{"ITEM", U("項目"), 110},       {"METHOD", U("仕様"), 110},        {"F_VALUE", U("数量"), 60},
          {"F_UNIT", U("単位"), 50},      {"UNIT_PRICE", U("単価（円）"), 80}, {"PRICE", U("金額（円）"), 90},
          {"SAMMARY", U("摘要"), 110}};
}

}  // namespace

TFrmCompare::TFrmCompare(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages),
      // Windows of their own beside this one (so that the names of their
      // controls do not mix with this dialog's), ending with the same owner.
      newLines_(new TFrmCompareNew(messages, parent != nullptr ? parent : this)),
      oldLines_(new TFrmCompareOld(messages, parent != nullptr ? parent : this)) {
  setObjectName(QStringLiteral("TFrmCompare"));
  setWindowTitle(U("活用の効果の根拠"));
  setFixedSize(kClientWidth, kClientHeight);
  // With application modality and show() instead of exec(), the dialog blocks other windows while
  // btnCmpClick returns at once.
  setWindowModality(Qt::ApplicationModal);
  BuildPanel();
  BuildHeader();
  // SetTotal hands each line window the total box it writes to. It needs BuildPanel to have run
  // first, because BuildPanel creates totalNew_ and totalOld_.
  newLines_->SetTotal(*totalNew_);
  oldLines_->SetTotal(*totalOld_);
}

TFrmCompare::~TFrmCompare() = default;

QScrollBar* TFrmCompare::ScrollBar() const { return scrolling_->ScrollBar(); }

void TFrmCompare::BuildHeader() {
  // The header stays over the scrolling panel.
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("pnlHeader"));
  // The header covers the top kPanelTop (96) pixels, and the panel scrolls beneath it.
  header->setGeometry(0, 0, kClientWidth, kPanelTop);
  header->setAutoFillBackground(true);
  Text(header, "技術名称", 10, 8, 140);
  techTitle_ = Text(header, "", 150, 8, 520, "lblTechTitle");
  Text(header, "比較する従来技術名称", 10, 32, 140);
  compareTitle_ = Text(header, "", 150, 32, 520, "lblCompareTechTitle");
  Text(header, "問い合わせ会社", 10, 56, 140);
  salesCompany_ = Text(header, "", 150, 56, 320, "lblSalesCompany");
  // The buttons sit at x 485 and 580 and are 90 wide each, so the last one ends at 670, inside the
  // 685-pixel client.
  connect(Button(header, "BtnOk", "確定", kClientWidth - 200, 60), &QPushButton::clicked, this,
          &TFrmCompare::BtnOkClick);
  connect(Button(header, "BtnCancel", "キャンセル", kClientWidth - 105, 60), &QPushButton::clicked, this,
          &TFrmCompare::BtnCancelClick);
}

DBEdit* TFrmCompare::NumberBox(const char* name, int x, int y, int width, bool enabled) {
  auto* box = new TRightDBEdit(messages_, panel_);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, width, 22);
  // Input methods are off and hints ask for Latin text, so these boxes take half-width characters
  // only.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->setInputMethodHints(Qt::ImhLatinOnly);
  box->setEnabled(enabled);
  // Only code writes the disabled boxes (costs and rates), so they get no length cap, char filter
  // or key handler.
  if (enabled) {
    box->setMaxLength(kTypedNumberLength);
    SetCharFilter(*box, pages::ChkValue);
    SetKeyDownHandler(*box, [box](const QKeyEvent& key) { return FieldRules::EditKeyDown(*box, key); });
  }
  return box;
}

void TFrmCompare::BuildPanel() {
  // The panel is kPanelHeight (914) pixels tall, far more than the 455-pixel dialog, so it scrolls
  // under the header.
  scrolling_ = new ScrollingPanel(*this, kPanelTop, kPanelHeight, kWheelStep);
  panel_ = scrolling_->Panel();

  QWidget* p = panel_;
  Text(p, "経済性、工程を比較する為の基本となる数量を入力してください。", 10, 6, 600);
  Text(p, "基準とする数量", 20, 32, 110);
  baseValue_ = NumberBox("BASE_VALUE", 130, 30, 90, true);
  Text(p, "単位", 230, 32, 40);
  baseUnit_ = new DBEdit(messages_, p);
  baseUnit_->setObjectName(QStringLiteral("BASE_UNIT"));
  baseUnit_->setGeometry(270, 30, 90, 22);
  SetKeyDownHandler(*baseUnit_, [this](const QKeyEvent& key) { return FieldRules::EditKeyDown(*baseUnit_, key); });
  Text(p, "（例： 100m, 1Km など）", 365, 32, 170);
  Text(p, "半角入力", 540, 32, 80);

  // Wide enough for the largest totals and rates the typed numbers give.
  constexpr int kNewX = 80, kOldX = 258, kRateX = 436, kFigureWidth = 150, kRateWidth = 190;
  Text(p, "新技術", kNewX + 40, 62, 100);
  Text(p, "従来技術", kOldX + 40, 62, 100);
  Text(p, "変化値", kRateX + 60, 62, 100);
  Text(p, "経済性", 20, 86, 60);
  newCost_ = NumberBox("N_COST", kNewX, 84, kFigureWidth, false);
  newCost_->setToolTip(U("新技術の内訳で入力された金額の合計が表示されます。"));
  Text(p, "円", kNewX + kFigureWidth + 4, 86, 20);
  oldCost_ = NumberBox("O_COST", kOldX, 84, kFigureWidth, false);
  oldCost_->setToolTip(U("従来技術の内訳で入力された金額の合計が表示されます。"));
  Text(p, "円", kOldX + kFigureWidth + 4, 86, 20);
  rateCost_ = NumberBox("RATE_COST", kRateX, 84, kRateWidth, false);
  Text(p, "％", kRateX + kRateWidth + 4, 86, 20);
  Text(p, "工程", 20, 114, 60);
  newProcess_ = NumberBox("N_PROCESS", kNewX, 112, kFigureWidth, true);
  Text(p, "日", kNewX + kFigureWidth + 4, 114, 20);
  oldProcess_ = NumberBox("O_PROCESS", kOldX, 112, kFigureWidth, true);
  Text(p, "日", kOldX + kFigureWidth + 4, 114, 20);
  rateProcess_ = NumberBox("RATE_PROCESS", kRateX, 112, kRateWidth, false);
  Text(p, "％", kRateX + kRateWidth + 4, 114, 20);
  Text(p, "経済性と変化値は自動計算されます。", 20, 142, 300);
  Text(p, "変化値：  マイナスの場合は、低下を示す", 330, 142, 320);

  // The new section at y 178 puts its grid at 200, its buttons at 406 and its total at 440. The
  // old section at 478 gives 500, 706 and 740, which leaves the notes from y 790.
  newGrid_ = LineSection({"新技術の内訳", "NT_TBL_COMPARE_DETAIL_NEW", "BtnCmpNewAdd", "BtnCmpNewEdit", "BtnCmpNewDel",
                          "TOTAL_NEW_TECH", "UNIT_NEW_TECH"},
                         178, newLines_, totalNew_, unitNew_);
  oldGrid_ = LineSection({"従来技術の内訳", "NT_TBL_COMPARE_DETAIL_OLD", "BtnCmpOldAdd", "BtnCmpOldEdit", "BtnCmpOldDel",
                          "TOTAL_OLD_TECH", "UNIT_OLD_TECH"},
                         478, oldLines_, totalOld_, unitOld_);

  Text(p, "内訳は50項目まで入力できます。", 10, 790, 400);
  Text(p, "数値は半角で入力してください。", 10, 814, 400);
  Text(p, "従来技術名を入力しなければ活用の効果の根拠は入力できません。", 10, 838, 600);

  // TOTAL_NEW_TECHChange, TOTAL_OLD_TECHChange: the totals are the costs.
  connect(totalNew_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // While unbound the cost boxes have no field behind them, so total changes are ignored.
    if (!IsBound()) return;
    newCost_->setText(text);
    newCost_->flush();
  });
  connect(totalOld_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!IsBound()) return;
    oldCost_->setText(text);
    oldCost_->flush();
  });
  for (DBEdit* cost : {newCost_, oldCost_}) {
    connect(cost, &QLineEdit::textChanged, this, [this, cost] {
      // The rate is recomputed only for changes that do not come from loading. TellFigures runs
      // either way, so loaded figures reach the page too.
      if (!cost->loading()) COSTChange();
      TellFigures();
    });
  }
  for (DBEdit* days : {newProcess_, oldProcess_}) {
    connect(days, &QLineEdit::textChanged, this, [this, days] {
      if (!days->loading()) {
        FieldRules::EditSpaceCheck(*days);
        PROCESSChange();
      }
      TellFigures();
    });
    // The typed duration is rounded on leaving the box.
    connect(days, &Edit::exiting, this, [this, days] { FieldRules::RoundValue(*days, messages_); });
  }
  // The rate boxes' text is passed on directly as signals for the comparison page.
  connect(rateCost_, &QLineEdit::textChanged, this, &TFrmCompare::costRateChanged);
  connect(rateProcess_, &QLineEdit::textChanged, this, &TFrmCompare::processRateChanged);
  for (DBEdit* base : {baseValue_, baseUnit_}) {
    connect(base, &QLineEdit::textChanged, this, [this, base] {
      if (!base->loading()) FieldRules::EditSpaceCheck(*base);
      // Runs even while loading, so the unit labels follow the loaded row.
      BASE_VALUEChange();
    });
  }
  connect(baseValue_, &Edit::exiting, this, [this] { FieldRules::RoundValueSP(*baseValue_, messages_); });
  connect(baseUnit_, &Edit::exiting, this, [this] {  // EditExit
    // The exit rule applies only when the unit box is being edited.
    if (baseUnit_->editing()) FieldRules::EditExit(*baseUnit_);
  });
}

QTableView* TFrmCompare::LineSection(const LineSectionSpec& spec, int y, CostLineDialog* dialog, Edit*& total,
                                     QLabel*& unit) {
  Text(panel_, spec.heading, 10, y, 120);
  Text(panel_, "(50項目まで)", 130, y, 120);
  const int gridY = y + 22;
  auto* grid = new QTableView(panel_);
  grid->setObjectName(QString::fromLatin1(spec.grid));
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setDefaultSectionSize(22);
  grid->setWordWrap(false);
  grid->setGeometry(10, gridY, 640, kGridHeight);
  // DBGridMouseUp: a dragged column border stays inside the grid.
  grid->viewport()->installEventFilter(this);
  grid->horizontalHeader()->installEventFilter(this);
  // Pairs each button name with the ChildRecordDialog operation it triggers, called through a
  // pointer to member.
  const std::pair<const char*, void (ChildRecordDialog::*)()> buttons[] = {{spec.add, &ChildRecordDialog::AddRecord},
                                                                           {spec.edit, &ChildRecordDialog::EditRecord},
                                                                           {spec.del, &ChildRecordDialog::DeleteRecord}};
  const char* captions[] = {"項目追加", "項目編集", "項目削除"};
  for (int i = 0; i < 3; ++i) {
    QPushButton* button = Button(panel_, buttons[i].first, captions[i], 10 + i * 100, gridY + kGridHeight + 6);
    connect(button, &QPushButton::clicked, dialog, [dialog, operation = buttons[i].second] {
      // Clicks are ignored until the line window is bound.
      if (dialog->IsBound()) (dialog->*operation)();
    });
  }
  // The total row sits 34 pixels under the buttons: gridY 200 gives buttons at 406 and the total
  // at 440.
  const int totalY = gridY + kGridHeight + 40;
  Text(panel_, "合計", 300, totalY + 2, 40);
  total = new TRightEdit(messages_, panel_);
  total->setObjectName(QString::fromLatin1(spec.total));
  total->setGeometry(334, totalY, 150, 22);
  // Set before any handler is connected, so this "0" triggers nothing.
  total->setText(QStringLiteral("0"));
  // Disabled, because only ShowTotals and the line windows write it.
  total->setEnabled(false);
  Text(panel_, "円", 488, totalY + 2, 20);
  Text(panel_, "／", 504, totalY + 2, 20);
  unit = Text(panel_, "", 524, totalY + 2, 80, spec.unit);
  Text(panel_, "あたり", 604, totalY + 2, 50);
  return grid;
}

void TFrmCompare::Bind(store::TDM1& dm) {
  // Unbinding first drops the old bindings and grid models before new ones are made.
  Unbind();
  dm_ = &dm;
  store::Cursor& compare = dm.cursor(kCompareMain);
  for (DBEdit* box :
       {baseValue_, baseUnit_, newCost_, oldCost_, rateCost_, newProcess_, oldProcess_, rateProcess_})
    box->bind(compare, box->objectName().toStdString());
  // The line windows are bound before the grids, because BindGrid uses their cursors.
  newLines_->Bind(dm);
  oldLines_->Bind(dm);
  BindGrid(*newGrid_, newLines_->Cursor(), LineColumns());
  BindGrid(*oldGrid_, oldLines_->Cursor(), LineColumns());
}

void TFrmCompare::Unbind() {
  // Nothing is bound, so a repeated call does nothing.
  if (dm_ == nullptr) return;
  newLines_->Unbind();
  oldLines_->Unbind();
  // An open dialog has its pending row cancelled and is closed through QDialog::reject, without
  // the question that the overridden reject asks.
  if (isVisible()) {
    dm_->cursor(kCompareMain).cancel();
    QDialog::reject();
  }
  for (QTableView* grid : {newGrid_, oldGrid_}) {
    QAbstractItemModel* model = grid->model();
    // The model is detached before it is deleted, so the view never points at a deleted model.
    grid->setModel(nullptr);
    delete model;
  }
  for (DBEdit* box :
       {baseValue_, baseUnit_, newCost_, oldCost_, rateCost_, newProcess_, oldProcess_, rateProcess_})
    box->unbind();
  dm_ = nullptr;
}

bool TFrmCompare::RowPending() const {
  // Pending means the comparison row is in any state other than browse, such as insert or edit.
  return dm_ != nullptr && dm_->cursor(kCompareMain).state() != store::CursorState::kBrowse;
}

void TFrmCompare::btnCmpClick(const QString& techTitle, const QString& compareTitle, const QString& salesCompany) {
  if (!IsBound()) return;
  // Without a conventional name the dialog does not open.
  if (compareTitle.isEmpty()) {
    messages_.Show({kTitle, "従来技術名を入力して下さい。", MessageIcon::Error, kOk});
    return;
  }
  GetCmpTitle();
  FillEmptyBoxes();
  // The stored totals and the line snapshot are taken only when the dialog was closed. A call
  // while it is already open keeps the first snapshot for Cancel.
  if (!isVisible()) {
    // The totals are those of the stored lines, whatever happened to the
    // lines since the totals were last shown (a cancel, a save that removed
    // them).
    ShowStoredTotals();
    linesAtOpening_ = store::TakeCostLines(*dm_);
  }
  techTitle_->setText(techTitle);
  compareTitle_->setText(compareTitle);
  salesCompany_->setText(salesCompany);
  // Each opening starts at the top of the panel.
  ScrollBar()->setValue(0);
  if (isVisible()) raise();
  show();
}

void TFrmCompare::GetCmpTitle() {
  store::Cursor& compare = dm_->cursor(kCompareMain);
  // A pending row is posted rather than a second one inserted.
  if (compare.state() != store::CursorState::kBrowse) {
    compare.post();
    return;
  }
  // An existing row is left as it is.
  if (!compare.isEmpty()) return;
  compare.insert();
  const std::string regNo(TrimBlanks(dm_->main().fieldText("REG_NO")));
  // REC_ID is set only when the trimmed registration number yields an id. Both costs start at 0.
  if (const auto id = store::ComparisonIdOf(regNo)) compare.setValue("REC_ID", store::Value(*id));
  compare.setValue("N_COST", 0.0);
  compare.setValue("O_COST", 0.0);
  compare.post();
}

void TFrmCompare::FillEmptyBoxes() {
  // The base value, both costs and both rates show 0 when empty. The unit and the durations are
  // left empty.
  for (DBEdit* box : {baseValue_, newCost_, oldCost_, rateCost_, rateProcess_}) {
    if (box->text().isEmpty()) ShowFigure(*box, 0);
  }
}

void TFrmCompare::COSTChange() {
  FillEmptyBoxes();
  // ValueOrZero yields no value for text that is not a number, and then the rate keeps its old
  // value.
  const std::optional<double> newCost = cc::ValueOrZero(newCost_->text().toStdString());
  const std::optional<double> oldCost = cc::ValueOrZero(oldCost_->text().toStdString());
  if (newCost && oldCost) ShowFigure(*rateCost_, cc::ChangeRate(*newCost, *oldCost));
}

void TFrmCompare::PROCESSChange() {
  FillEmptyBoxes();
  // A duration being typed that is no number yet leaves the rate; leaving
  // the box tells.
  const std::optional<double> newDays = cc::ValueOrZero(newProcess_->text().toStdString());
  const std::optional<double> oldDays = cc::ValueOrZero(oldProcess_->text().toStdString());
  if (newDays && oldDays) ShowFigure(*rateProcess_, cc::ChangeRate(*newDays, *oldDays));
}

void TFrmCompare::BASE_VALUEChange() {
  // Base "100" and unit "m" give "100m" in both unit labels.
  const QString base = baseValue_->text() + baseUnit_->text();
  unitNew_->setText(base);
  unitOld_->setText(base);
}

void TFrmCompare::TellFigures() {
  // Each figure goes through ShownFigure, which reads it as the header describes.
  emit figuresChanged(ShownFigure(*newCost_), ShownFigure(*oldCost_), ShownFigure(*newProcess_),
                      ShownFigure(*oldProcess_));
}

void TFrmCompare::ShowTotals(double newSum, double oldSum) {
  ShowFigure(*totalNew_, newSum);
  ShowFigure(*totalOld_, oldSum);
}

void TFrmCompare::ShowStoredTotals() {
  const cc::CostFigures figures = store::StoredCostFigures(*dm_);
  ShowTotals(figures.newSum, figures.conventionalSum);
}

// A new dossier's totals become 0, and when bound that reaches the cost boxes through the total
// handlers.
void TFrmCompare::NewDossier() { ShowTotals(0, 0); }

void TFrmCompare::EditDossier() {
  // The durations' rate is recomputed for the opened row, then the stored totals flow into the
  // costs.
  PROCESSChange();
  ShowStoredTotals();
}

void TFrmCompare::CancelChanges() {
  // Lines are written to their file as they are stored; cancelling the
  // dialog takes back those stored and deleted since it opened too.
  store::RestoreCostLines(*dm_, linesAtOpening_);
  ShowStoredTotals();
  dm_->cursor(kCompareMain).cancel();  // the figures come back from the stored lines
}

bool TFrmCompare::NumbersReadable() {
  for (DBEdit* box : {baseValue_, newCost_, oldCost_, newProcess_, oldProcess_}) {
    const QString text = box->text();
    // An empty box passes the check.
    if (text.isEmpty()) continue;
    if (!cc::ReadsAsNumber(text.toStdString())) {
      messages_.Show({kTitle, "数値を入力してください。", MessageIcon::None, kOk});
      box->setFocus(Qt::OtherFocusReason);
      return false;
    }
    // The check lets thousands commas through; the number field takes the
    // number without them.
    DropThousandsCommas(*box);
  }
  return true;
}

void TFrmCompare::BtnOkClick() {
  if (!IsBound()) return;
  // With no pending row the dialog closes at once.
  if (RowPending()) {
    switch (messages_.Show(
        {kConfirm, "現在編集中のデータを保存しますか？", MessageIcon::Question, kYes | kNo | kCancel})) {
      case kYes: {
        // An unreadable number keeps the dialog open with focus in that box, and the row stays
        // pending.
        if (!NumbersReadable()) return;
        store::Cursor& compare = dm_->cursor(kCompareMain);
        compare.post();
        WriteTableTellingFailure(compare.table(), messages_);  // closes either way: the row stays posted
        break;
      }
      case kNo:
        CancelChanges();
        break;
      // Cancel, or any other answer, keeps the dialog open.
      default:
        return;
    }
  }
  accept();
}

void TFrmCompare::BtnCancelClick() {
  // When unbound or with nothing pending, the dialog closes without asking.
  if (IsBound() && RowPending()) {
    if (messages_.Show({kConfirm, "現在編集中のデータをクリアしますか？", MessageIcon::Question, kYes | kNo}) != kYes)
      return;
    CancelChanges();
  }
  // QDialog::reject is called directly, since this->reject would call BtnCancelClick again.
  QDialog::reject();
}

// Escape and the close button come through reject, so they ask the same question as the Cancel
// button.
void TFrmCompare::reject() { BtnCancelClick(); }

void TFrmCompare::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is centred on its parent each time it is shown.
  if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - rect().center());
}

bool TFrmCompare::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (QTableView* grid : {newGrid_, oldGrid_}) {
      // A mouse release on either grid's viewport or header reapplies the width limits. The event
      // still goes on to QDialog.
      if (watched == grid->viewport() || watched == grid->horizontalHeader()) SetDBGridMaxWidths(*grid);
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessaline
