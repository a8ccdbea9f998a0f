/*
 * Builds the cost-type dialog: a fixed header with the technology name and the close and clear
 * buttons, over a scrolling panel. The panel holds an explanation chart, eight radio types in four
 * families (each over a panel with its chart and description), and eight cycle-cost edits bound to
 * NT_TBL_DETAIL. Bind comes before btnCostTypeClick, which loads the stored COST_TYPE into the
 * buttons and the highlight. A type click highlights its panel and puts the row in edit. Every
 * close goes through reject, which applies the selection, clears the cycle costs for a non-cycle
 * code and emits costTypeApplied.
 */
#include "dialogs/frm_cost_type.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "dialogs/cost_type_charts.h"
#include "dialogs/scrolling_panel.h"
#include "dialogs/shown_figure.h"
#include "dossier/cost_type.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/key_hooks.h"

namespace tessaline {

namespace {

using pages::FieldRules;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A type's position in kTypeSpecs is its code minus one.
struct TypeSpec {
  const char* button;
  const char* caption;
  const char* panel;
  CostChart chart;
};

// Codes 1 to 8 in order, two per family. AddFamily therefore takes pairs starting at 0, 2, 4 and
// 6, and index / 2 picks the family's description.
constexpr TypeSpec kTypeSpecs[TFrmCostType::kTypes] = {
    {"rbA1", "Ａ（Ⅰ）型", "pnlA1", CostChart::kA1}, {"rbA2", "Ａ（Ⅱ）型", "pnlA2", CostChart::kA2},
    {"rbBp", "Ｂ（＋）型", "pnlBp", CostChart::kBp}, {"rbBm", "Ｂ（－）型", "pnlBm", CostChart::kBm},
    {"rbCp", "Ｃ（＋）型", "pnlCp", CostChart::kCp}, {"rbCm", "Ｃ（－）型", "pnlCm", CostChart::kCm},
    {"rbD1", "Ｄ（Ⅰ）型", "pnlD1", CostChart::kD1}, {"rbD2", "Ｄ（Ⅱ）型", "pnlD2", CostChart::kD2}};

// The descriptions of the four families, each after an empty first line.
const char* const kDescriptions[4] = {
    "\nプラント設置などの初期\n投資に費用がかかるが、\n施工量が増せば、単位あ\nたりの単価が安くなるパ\nターン\n\n＊残土処理技術など",
    "\n導入の時点から単価差\nがあり、施工量にかかわ\nらず、その差に変化がな\nいパターン\n\n＊施工機械の違いによる\n技術など",
    "\n導入時の単価差の有無\nに関わらず、施工量に比\n例して単価差が増すパタ\nーン\n\n＊材料や製品を含む技\n術など",
    "\n基本的にはＡタイプと同\n様であるが初期投資コス\nトと経年との関係でサイ\nクルコストとしての特性を\n表すパターン\n\n＊維持管理が関係する\n技術など"};

// Each pair's second panel starts at x 410, that is 20 + 380 + 10.
constexpr int kTypeWidth = 380;
constexpr int kTypePanelHeight = 190;

// Places a label at a fixed position on its parent, 20 high unless told otherwise.
QLabel* Text(QWidget* parent, const QString& text, int x, int y, int width, int height = 20) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, height);
  return label;
}

}  // namespace

// The window keeps only its title, system menu and close box. It is application-modal, but
// btnCostTypeClick shows it without blocking.
TFrmCostType::TFrmCostType(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages) {
  setObjectName(QStringLiteral("TFrmCostType"));
  setWindowTitle(U("新技術のコストタイプ"));
  setFixedSize(kClientWidth, kClientHeight);
  setWindowModality(Qt::ApplicationModal);
  BuildPanel();
  auto* header = new QWidget(this);
  header->setGeometry(0, 0, kClientWidth, kPanelTop);
  header->setAutoFillBackground(true);
  Text(header, U("技術名称"), 10, 14, 70);
  techTitle_ = Text(header, QString(), 80, 14, 520);
  techTitle_->setObjectName(QStringLiteral("TECH_TITLE3"));
  auto* close = new QPushButton(U("選択終了"), header);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setGeometry(kClientWidth - 210, 10, 95, 28);
  // Neither header button is auto-default, so Enter in a cost edit presses neither one.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &TFrmCostType::btnCloseClick);
  auto* clear = new QPushButton(U("選択クリア"), header);
  clear->setObjectName(QStringLiteral("btnClear"));
  clear->setGeometry(kClientWidth - 110, 10, 95, 28);
  clear->setAutoDefault(false);
  connect(clear, &QPushButton::clicked, this, &TFrmCostType::btnClearClick);
}

TFrmCostType::~TFrmCostType() = default;

QScrollBar* TFrmCostType::ScrollBar() const { return scrolling_->ScrollBar(); }

// Content starts at y 190. Each family with a heading returns 254 further down, so A ends at 444,
// B at 698 and C at 952. The D heading goes at 952, the cycle-cost box at 976, and the D pair at
// 1092. FitToContent then sets the scroll range.
void TFrmCostType::BuildPanel() {
  scrolling_ = new ScrollingPanel(*this, kPanelTop, kPanelHeight, kWheelStep);
  panel_ = scrolling_->Panel();

  group_ = new QButtonGroup(this);
  // Exclusive, so checking one type unchecks the rest.
  group_->setExclusive(true);
  auto* explanation = new CostTypeChart(CostChart::kExplanation, panel_);
  explanation->setObjectName(QStringLiteral("imgExplanation"));
  explanation->setGeometry(20, 8, 300, 170);
  Text(panel_,
       U("該当するコストタイプを選択してください。選択クリアボタンで選択(入力した)内容をクリアできます。"), 340, 60,
       440, 60)
      ->setWordWrap(true);
  int y = 190;
  y = AddFamily(y, "損益分岐点型：Ａ", 0);
  y = AddFamily(y, "平行型：Ｂ", 2);
  y = AddFamily(y, "発散型：Ｃ", 4);

  Text(panel_, U("サイクルコスト型：Ｄ"), 10, y, 300);
  auto* cycle = new QGroupBox(U("サイクルコスト　(円/㎡)"), panel_);
  cycle->setObjectName(QStringLiteral("GroupBox1"));
  cycle->setGeometry(20, y + 24, 760, 110);
  Text(cycle, U("サイクルコスト型を選択する場合は以下の表を入力してください。"), 10, 20, 500);
  // Year columns stand 120 apart from x 110, and the edits below line up with them.
  const char* years[] = {"1年", "3年", "5年", "10年"};
  for (int c = 0; c < 4; ++c) Text(cycle, U(years[c]), 110 + c * 120, 42, 100)->setAlignment(Qt::AlignCenter);
  Text(cycle, U("新技術"), 20, 62, 80);
  Text(cycle, U("従来技術"), 20, 86, 80);
  // Edits 0 to 3 form the new-technology row at y 60, and 4 to 7 the conventional row at y 84, in
  // column i % 4. Each edit is named after its entry in kCycleCostFields, so Bind binds it to that
  // column.
  for (int i = 0; i < kTypes; ++i) {
    auto* edit = new TRightDBEdit(messages_, cycle);
    edit->setObjectName(QString::fromLatin1(kCycleCostFields[static_cast<std::size_t>(i)]));
    edit->setGeometry(110 + (i % 4) * 120, i < 4 ? 60 : 84, 100, 22);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhLatinOnly);
    SetCharFilter(*edit, pages::ChkValue);
    SetKeyDownHandler(*edit, [edit](const QKeyEvent& key) { return FieldRules::EditKeyDown(*edit, key); });
    connect(edit, &Edit::exiting, edit, [edit] { FieldRules::EditExit(*edit); });
    costs_[static_cast<std::size_t>(i)] = edit;
  }
  // The D pair has no heading here; its heading was placed above the cycle-cost box.
  AddFamily(y + 140, nullptr, 6);
  scrolling_->FitToContent();
}

// Places types first and first + 1 side by side, each button with its panel 24 below it. The
// return value is y + 254 with a heading (24 + 24 + 190 + 16) and y + 230 without one.
int TFrmCostType::AddFamily(int y, const char* heading, int first) {
  if (heading != nullptr) {
    Text(panel_, U(heading), 10, y, 300);
    y += 24;
  }
  for (int k = 0; k < 2; ++k) {
    const int index = first + k;
    const TypeSpec& spec = kTypeSpecs[index];
    const int x = 20 + k * (kTypeWidth + 10);
    auto* button = new QRadioButton(U(spec.caption), panel_);
    button->setObjectName(QString::fromLatin1(spec.button));
    button->setGeometry(x, y, 200, 22);
    // The button id is its index, so checkedId gives the index, or -1 with none checked.
    group_->addButton(button, index);
    // Only a user click emits clicked. SetCostTypeCheck checks a button in code, so it calls
    // TypeClick itself.
    connect(button, &QRadioButton::clicked, this, [this, index] { TypeClick(index); });
    auto* typePanel = new QWidget(panel_);
    typePanel->setObjectName(QString::fromLatin1(spec.panel));
    typePanel->setGeometry(x, y + 24, kTypeWidth, kTypePanelHeight);
    typePanel->setAutoFillBackground(true);
    auto* chart = new CostTypeChart(spec.chart, typePanel);
    chart->setGeometry(4, 4, 200, kTypePanelHeight - 8);
    auto* description = new QPlainTextEdit(U(kDescriptions[index / 2]), typePanel);
    description->setReadOnly(true);
    description->setGeometry(210, 4, kTypeWidth - 214, kTypePanelHeight - 8);
    buttons_[static_cast<std::size_t>(index)] = button;
    panels_[static_cast<std::size_t>(index)] = typePanel;
  }
  return y + 24 + kTypePanelHeight + 16;
}

// Unbinding first hides the dialog and drops any earlier bindings before rebinding.
void TFrmCostType::Bind(store::TDM1& dm) {
  Unbind();
  dm_ = &dm;
  for (DBEdit* edit : costs_) edit->bind(dm.cursor("NT_TBL_DETAIL"), edit->objectName().toStdString());
}

// Does nothing when unbound, so calling it twice is harmless.
void TFrmCostType::Unbind() {
  if (dm_ == nullptr) return;
  if (isVisible()) hide();
  for (DBEdit* edit : costs_) edit->unbind();
  dm_ = nullptr;
}

// For example, a checked index of 2 gives "3", and -1 gives an empty code.
QString TFrmCostType::SelectedCode() const {
  const int index = group_->checkedId();
  return index < 0 ? QString() : QString::number(index + 1);
}

// True when the panel's window colour is the dialog's highlight colour, as TypeClick sets it.
// SelectTypeClear sets the button colour instead.
bool TFrmCostType::Highlighted(int index) const {
  return TypePanel(index)->palette().color(QPalette::Window) == palette().color(QPalette::Highlight);
}

// Ignored when unbound, since loading the type reads through dm_. The panel scrolls back to the
// top, and an already open dialog is raised.
void TFrmCostType::btnCostTypeClick(const QString& techTitle) {
  if (!IsBound()) return;
  techTitle_->setText(techTitle);
  ScrollBar()->setValue(0);
  SetCostTypeCheck();
  if (isVisible()) raise();
  show();
}

void TFrmCostType::SelectTypeClear() {
  for (QWidget* typePanel : panels_) {
    QPalette look = typePanel->palette();
    look.setColor(QPalette::Window, palette().color(QPalette::Button));
    typePanel->setPalette(look);
  }
}

// An exclusive group will not let its checked button be unchecked, so exclusivity is lifted while
// all the buttons are cleared.
void TFrmCostType::ClearButtons() {
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_) button->setChecked(false);
  group_->setExclusive(true);
}

// Only a single character from '1' to '8' selects a type: "3" checks index 2 (rbBp) and highlights
// it. Empty, longer or other codes clear every button. Through TypeClick, showing a stored type
// also puts the row in edit.
void TFrmCostType::SetCostTypeCheck() {
  SelectTypeClear();
  const std::string code = dm_->cursor("NT_TBL_DETAIL").fieldText("COST_TYPE");
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '8') {
    const int index = code[0] - '1';
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    TypeClick(index);
  } else {
    ClearButtons();
  }
}

// The row leaves browse here so that Apply, which writes COST_TYPE only outside browse, can store
// the choice.
void TFrmCostType::TypeClick(int index) {
  SelectTypeClear();
  store::Cursor& detail = dm_->cursor("NT_TBL_DETAIL");
  if (detail.state() == store::CursorState::kBrowse) detail.edit();
  QWidget* typePanel = panels_[static_cast<std::size_t>(index)];
  QPalette look = typePanel->palette();
  look.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  typePanel->setPalette(look);
}

// Clears both the shown texts and the fields themselves, setting each to an empty Value. The row
// goes to edit first so the fields can take the new values.
void TFrmCostType::ClearCycleCosts() {
  store::Cursor& detail = dm_->cursor("NT_TBL_DETAIL");
  if (detail.state() == store::CursorState::kBrowse) detail.edit();
  for (DBEdit* edit : costs_) edit->setText(QString());
  for (const char* field : kCycleCostFields) detail.setValue(field, store::Value());
}

// Only Yes clears. COST_TYPE itself is not written here; the emptied choice is stored when the
// dialog closes.
void TFrmCostType::btnClearClick() {
  if (!IsBound()) return;
  if (messages_.Show({"Tessaline", "選択(入力)した内容をクリアしてもよろしいですか？", MessageIcon::Question,
                      kYes | kNo}) != kYes)
    return;
  ClearButtons();
  SelectTypeClear();
  ClearCycleCosts();
}

bool TFrmCostType::Apply() {
  // The costs being typed reach their fields first, without thousands
  // commas; one that cannot be stored keeps the dialog open on it (its
  // field tells why).
  for (DBEdit* edit : costs_) {
    DropThousandsCommas(*edit);
    if (!edit->flush()) {
      edit->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  const QString code = SelectedCode();
  store::Cursor& detail = dm_->cursor("NT_TBL_DETAIL");
  // A row still in browse, never clicked or cleared, keeps its COST_TYPE.
  if (detail.state() != store::CursorState::kBrowse)
    detail.setValue("COST_TYPE", code.isEmpty() ? store::Value() : store::Value(code.toStdString()));
  // A code that IsCycleCostType rejects leaves no cycle costs stored.
  if (!IsCycleCostType(code.toStdString())) ClearCycleCosts();
  // Emitted on every successful apply, even when the code is unchanged.
  emit costTypeApplied(code);
  return true;
}

void TFrmCostType::reject() {
  // FormCloseQuery: every way of closing (the button, the close box, Esc)
  // ends here, and the dialog closes applying the choice, unless a cost
  // would be lost.
  if (IsBound() && isVisible() && !Apply()) return;
  QDialog::reject();
}

// The dialog is centred on its parent each time it is shown.
void TFrmCostType::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - rect().center());
}

}  // namespace tessaline
