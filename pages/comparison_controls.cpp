/*
 * Builds and runs the comparison part of an entry page. LayOutComparison and LayOutCostType create
 * named controls on the panel. ComparisonControls finds them by those names, binds the cycle-cost
 * edits to NT_TBL_DETAIL and listens to the title fields. The conventional-technology name decides
 * whether the ratings, notes, buttons and labels are usable. The two free-item titles decide
 * whether their ratings are usable. The Show methods put computed rates, directions, the cost type
 * and the chart figures on the page. The destructor undoes the connections and bindings made in
 * the constructor.
 */
#include "pages/comparison_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dossier/comparison_rows.h"
#include "dossier/cost_comparison.h"
#include "dossier/cost_type.h"
#include "pages/comparison_chart.h"
#include "pages/enabled_look.h"
#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "pages/panel_builder.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/db_radio_group.h"

namespace tessaline::pages {

namespace {

namespace cc = cost_comparison;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr const char* kRatingGroups[] = {"COMPARE_QUALITY", "COMPARE_SAFTY", "COMPARE_CONSTRUCT", "COMPARE_ENV"};
constexpr const char* kNotes[] = {"COMPARE_COST_NOTE",      "COMPARE_PROCESS_NOTE", "COMPARE_QUALITY_NOTE",
                                  "COMPARE_SAFTY_NOTE",     "COMPARE_CONSTRUCT_NOTE", "COMPARE_ENV_NOTE",
                                  "COMPARE_OTHER_NOTE"};
// Labels drawn black with a conventional name, grey without.
constexpr const char* kNamedLabels[] = {"lblCompareCost", "lblCompareProcess", "lblCostPercent", "lblProcessPercent",
                                        "lblCostTypeCaption", "lblCOST_TYPE", "lblOtherNote"};

// A direction shown as a radio group the user cannot click.
QGroupBox* DirectionGroup(QWidget* panel, const char* name, const std::vector<const char*>& items, int x, int y) {
  // Each button's id is its index in `items`, which is the index that ShowRate compares against
  // DirectionItem's result.
  auto* group = new QGroupBox(panel);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(x, y, 220, 40);
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(8, 2, 8, 2);
  auto* buttons = new QButtonGroup(group);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(U(items[i]), group);
    // With mouse events passed through and no focus, only code can check these buttons.
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    radio->setFocusPolicy(Qt::NoFocus);
    buttons->addButton(radio, static_cast<int>(i));
    layout->addWidget(radio);
  }
  return group;
}

QButtonGroup* ButtonsOf(QWidget* group) { return group->findChild<QButtonGroup*>(); }

}  // namespace

void LayOutComparison(PanelBuilder& b) {
  QWidget* panel = b.panel();
  const int x = PanelBuilder::kLeft + 8;
  const int y = b.y();
  b.label(U("経済性"), x, y + 12, 70, QStringLiteral("lblCompareCost"));
  // Ids: 向上 = 0, 同程度 = 1, 低下 = 2. The process group uses 短縮, 同程度, 増加 in the same order.
  DirectionGroup(panel, "COMPARE_COST", {"向上", "同程度", "低下"}, x + 72, y);
  // Wide enough for the largest rate the comparison dialog can compute.
  constexpr int kValueX = 296, kValueWidth = 184;
  QLabel* costValue = b.label(QStringLiteral("0"), x + kValueX, y + 12, kValueWidth, QStringLiteral("Label119"));
  costValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  b.label(U("％"), x + kValueX + kValueWidth + 4, y + 12, 20, QStringLiteral("lblCostPercent"));
  b.label(U("工程"), x, y + 58, 70, QStringLiteral("lblCompareProcess"));
  DirectionGroup(panel, "COMPARE_PROCESS", {"短縮", "同程度", "増加"}, x + 72, y + 46);
  QLabel* processValue = b.label(QStringLiteral("0"), x + kValueX, y + 58, kValueWidth, QStringLiteral("Label217"));
  processValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  b.label(U("％"), x + kValueX + kValueWidth + 4, y + 58, 20, QStringLiteral("lblProcessPercent"));
  auto* open = new QPushButton(U("活用の効果の根拠"), panel);
  open->setObjectName(QStringLiteral("btnCmp"));
  open->setGeometry(x + 72, y + 100, 180, 28);
  auto* chart = new ComparisonChart(panel);
  chart->setGeometry(x + 510, y, 360, 132);
  // The chart is 132 px tall, so the builder moves 140 px down past it.
  b.skip(140);
}

void LayOutCostType(PanelBuilder& b) {
  QWidget* panel = b.panel();
  const int x = PanelBuilder::kLeft + 8;
  b.label(U("新技術のコストタイプ"), x, b.y() + 4, 160, QStringLiteral("lblCostTypeCaption"));
  b.label(QString(), x + 170, b.y() + 4, 360, QStringLiteral("lblCOST_TYPE"));
  auto* choose = new QPushButton(U("コストタイプの選択"), panel);
  choose->setObjectName(QStringLiteral("btnCostType"));
  choose->setGeometry(x + 560, b.y(), 160, 28);
  b.skip(34);
  auto* group = new QGroupBox(U("サイクルコスト　(円/㎡)"), panel);
  group->setObjectName(QStringLiteral("GroupBox5"));
  group->setGeometry(x, b.y(), 560, 96);
  const char* years[] = {"1年", "3年", "5年", "10年"};
  for (int c = 0; c < 4; ++c) {
    auto* heading = new QLabel(U(years[c]), group);
    heading->setGeometry(100 + c * 110, 18, 100, 18);
    heading->setAlignment(Qt::AlignCenter);
  }
  (new QLabel(U("新技術"), group))->setGeometry(10, 40, 80, 20);
  (new QLabel(U("従来技術"), group))->setGeometry(10, 66, 80, 20);
  for (std::size_t i = 0; i < kCycleCostFields.size(); ++i) {
    auto* shown = new TRightDBEdit(b.messages(), group);
    shown->setObjectName(QString::fromLatin1(kCycleCostDisplayPrefix) + QString::fromLatin1(kCycleCostFields[i]));
    shown->setReadOnly(true);
    // Four columns per row: the first four fields go on the new-technology row, the rest on the
    // conventional row.
    shown->setGeometry(100 + static_cast<int>(i % 4) * 110, i < 4 ? 38 : 64, 100, 22);
  }
  // Hidden until a cycle cost type is shown with a conventional name.
  group->setVisible(false);
  b.skip(104);
}

ComparisonControls::ComparisonControls(EntryPages& pages, store::TDM1& dm, FieldRules& rules)
    : pages_(pages), dm_(dm), rules_(rules) {
  store::Cursor& detail = dm.cursor("NT_TBL_DETAIL");
  for (const char* field : kCycleCostFields) {
    auto* shown = pages_.ControlAs<DBEdit>(QString::fromLatin1(kCycleCostDisplayPrefix) + QString::fromLatin1(field));
    // The display edits are bound here, not with the page's other controls. The destructor unbinds
    // them.
    shown->bind(detail, field);
    cycleCosts_.push_back(shown);
  }
  auto* title = pages_.ControlAs<DBEdit>(QStringLiteral("COMPARE_TECH_TITLE"));
  // The connections are kept so that the destructor can cut them. The pages' controls may outlive
  // this object.
  connections_.push_back(connect(title, &QLineEdit::textChanged, this, [this, title] {
    // A change of title marks the dossier unless it comes from loading. Enabling always follows
    // the title.
    if (!title->loading()) rules_.BtnPostChange(*title);
    COMPARE_TECH_TITLEChange();
  }));
  for (const char* name : {"FREE_ITEM_TITLE1", "FREE_ITEM_TITLE2"}) {
    connections_.push_back(connect(pages_.ControlAs<DBEdit>(QString::fromLatin1(name)), &QLineEdit::textChanged, this,
                                   &ComparisonControls::JudgeOtherRadioCondition));
  }
}

ComparisonControls::~ComparisonControls() {
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  // A QPointer becomes null when its edit is already deleted, so only edits still alive are
  // unbound.
  for (const QPointer<DBEdit>& shown : cycleCosts_)
    if (shown) shown->unbind();
}

QWidget* ComparisonControls::Control(const char* name) const { return pages_.Control(QString::fromLatin1(name)); }

bool ComparisonControls::Named() const {
  return !pages_.ControlAs<DBEdit>(QStringLiteral("COMPARE_TECH_TITLE"))->text().isEmpty();
}

void ComparisonControls::COMPARE_TECH_TITLEChange() {
  const bool named = Named();
  for (const char* group : {"COMPARE_COST", "COMPARE_PROCESS"}) {
    // The direction buttons are disabled one by one, which greys their captions; their group boxes
    // stay as they are.
    for (QAbstractButton* item : ButtonsOf(Control(group))->buttons()) item->setEnabled(named);
  }
  for (const char* group : kRatingGroups) Control(group)->setEnabled(named);
  for (const char* note : kNotes) ShowEnabled(*Control(note), named);
  // A disabled label is drawn in the grey-text colour.
  for (const char* label : kNamedLabels) {
    // A label that cannot be found is skipped.
    if (QWidget* shown = Control(label)) shown->setEnabled(named);
  }
  Control("btnCostType")->setEnabled(named);
  // The cycle-cost box needs both a conventional name and a cycle cost type.
  Control("GroupBox5")->setVisible(named && IsCycleCostType(dm_.cursor("NT_TBL_DETAIL").fieldText("COST_TYPE")));
}

void ComparisonControls::JudgeOtherRadioCondition() {
  store::Cursor& free = dm_.cursor("NT_TBL_DETAIL_FREE");
  // Any state other than browse counts as editing.
  const bool editing = free.state() != store::CursorState::kBrowse;
  for (int i = 1; i <= 2; ++i) {
    const QString n = QString::number(i);
    const bool titled = !pages_.ControlAs<DBEdit>(QStringLiteral("FREE_ITEM_TITLE") + n)->text().isEmpty();
    // FREE_ITEM1 follows FREE_ITEM_TITLE1, and FREE_ITEM2 follows FREE_ITEM_TITLE2.
    Control(("FREE_ITEM" + n).toLatin1().constData())->setEnabled(titled);
    // A rating without its title goes while the row is edited.
    if (!titled && editing) free.setValue(("FREE_ITEM" + n).toStdString(), store::Value());
  }
}

void ComparisonControls::ShowRate(const QString& rate, const char* label, const char* group) {
  static_cast<QLabel*>(Control(label))->setText(QString::fromStdString(cc::ChangeValueText(rate.toStdString())));
  QButtonGroup* buttons = ButtonsOf(Control(group));
  const int index = cc::DirectionItem(cc::RateDirection(rate.toStdString()));
  // In an exclusive group the checked button cannot be unchecked. Exclusivity is lifted so that
  // every button can be cleared when no id matches the direction.
  buttons->setExclusive(false);
  for (QAbstractButton* item : buttons->buttons()) item->setChecked(buttons->id(item) == index);
  buttons->setExclusive(true);
}

void ComparisonControls::ShowCostRate(const QString& rate) { ShowRate(rate, "Label119", "COMPARE_COST"); }
void ComparisonControls::ShowProcessRate(const QString& rate) { ShowRate(rate, "Label217", "COMPARE_PROCESS"); }

void ComparisonControls::ShowCostType(const QString& code) {
  static_cast<QLabel*>(Control("lblCOST_TYPE"))->setText(QString::fromStdString(GetCostType(code.toStdString())));
  // Shows the box by cost type alone; COMPARE_TECH_TITLEChange then also requires a name.
  Control("GroupBox5")->setVisible(IsCycleCostType(code.toStdString()));
}

void ComparisonControls::ShowFigures(double newCost, double oldCost, double newDays, double oldDays) {
  pages_.ControlAs<ComparisonChart>(QStringLiteral("CompareChart"))->SetFigures(newCost, oldCost, newDays, oldDays);
}

void ComparisonControls::NewDossier() {
  static_cast<QLabel*>(Control("lblCOST_TYPE"))->clear();
  Control("GroupBox5")->setVisible(false);
  // A new dossier's title decides the enabled look from the start.
  COMPARE_TECH_TITLEChange();
}

void ComparisonControls::EditDossier() {
  // The cost type is shown first, so that COMPARE_TECH_TITLEChange can then hide the cycle-cost
  // box if there is no conventional name.
  ShowCostType(QString::fromStdString(dm_.cursor("NT_TBL_DETAIL").fieldText("COST_TYPE")));
  COMPARE_TECH_TITLEChange();
  JudgeOtherRadioCondition();
}

void ComparisonControls::SaveDossier() { store::VerdictFromComparison(dm_); }

}  // namespace tessaline::pages
