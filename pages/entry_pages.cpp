/*
 * Lays the entry pages' controls out on four panels when built. Bind connects them to the data
 * module's cursors and wires each control's field rules, as the FieldBindings table chooses.
 * Unbind undoes all of this. Controls are found by object name across the panels. Bind creates the
 * step and check objects in a fixed order, and Unbind cuts every rule connection before destroying
 * what those handlers refer to. The handlers capture the data module, so Unbind must run before it
 * closes.
 */
#include "pages/entry_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "pages/classification_selectors.h"
#include "pages/comparison_controls.h"
#include "pages/construction_conditions.h"
#include "pages/field_bindings.h"
#include "pages/field_rules.h"
#include "pages/field_steps.h"
#include "pages/key_filters.h"
#include "pages/page_layouts.h"
#include "pages/patent_groups.h"
#include "pages/picture_slots.h"
#include "pages/save_checks.h"
#include "pages/shown_controls.h"
#include "pages/text_tables.h"
#include "common/text_width.h"
#include "store/data_module.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/db_memo.h"
#include "widgets/db_radio_group.h"
#include "widgets/key_hooks.h"

namespace tessaline::pages {

namespace {

// Byte limits are kept by the controls themselves: ten for the two registration date edits and
// four for the result counts, so a count of ASCII digits stops at 9999.
constexpr int kDateBytes = 10;
constexpr int kCountBytes = 4;

// Code tables of the lookup lists: list cursor, key field, shown field.
struct LookupSource {
  const char* control;
  const char* table;
  const char* display;
};
// BindControl looks rows up by control name. A lookup list named in no row gets no list source and
// is only bound to its field.
constexpr LookupSource kLookupSources[] = {
    {"GRP_TITLE1", "NT_STBL_INFO_GRP1", "GRP_TITLE1"},
    {"EVALUATE_ORGAN_CODE", "NT_STBL_INFO_EV_ORGAN", "EVALUATE_ORGAN"},
};

// kNone, kCheckBlank and kOtherGoalBlank map to an empty filter. AttachRules then installs
// nothing, while Unbind installs it in place of a check box's rule filter.
CharFilter KeyFilterOf(KeyRule rule) {
  switch (rule) {
    case KeyRule::kChkValue:
      return ChkValue;
    case KeyRule::kCheckKeyPress:
      return CheckKeyPress;
    case KeyRule::kYear:
      return TECH_DVLP_YEARKeyPress;
    case KeyRule::kChkLevel:
      return ChkLevel;
    default:
      return {};
  }
}

// Only the five data-aware control types are bound, each under its own object name; other widgets
// are left as they are. A lookup list instead takes its field from its boundField property, and it
// gets its list source (key field CD) first when kLookupSources names it.
void BindControl(const BoundControl& bound, store::TDM1& dm) {
  store::Cursor& cursor = dm.cursor(bound.table);
  QWidget* control = bound.control;
  const std::string name = control->objectName().toStdString();
  if (auto* edit = qobject_cast<DBEdit*>(control)) {
    edit->bind(cursor, name);
  } else if (auto* memo = qobject_cast<DBMemo*>(control)) {
    memo->bind(cursor, name);
  } else if (auto* box = qobject_cast<DBCheckBox*>(control)) {
    box->bind(cursor, name);
  } else if (auto* group = qobject_cast<DBRadioGroup*>(control)) {
    group->bind(cursor, name);
  } else if (auto* list = qobject_cast<DBLookupComboBox*>(control)) {
    for (const LookupSource& source : kLookupSources) {
      if (name == source.control) list->setListSource(dm.cursor(source.table), "CD", source.display);
    }
    list->bind(cursor, list->property("boundField").toString().toStdString());
  }
}

}  // namespace

// LayOutEntryPages receives bound_, which Bind and Unbind later walk. ShownControls starts with
// all four panels as roots.
EntryPages::EntryPages(std::array<QWidget*, 4> panels, MessageService& messages, QObject* parent)
    : QObject(parent), panels_(panels), messages_(messages) {
  setObjectName(QStringLiteral("EntryPages"));
  LayOutEntryPages(panels_, messages_, bound_);
  shown_ = std::make_unique<ShownControls>(std::vector<QWidget*>(panels_.begin(), panels_.end()));
}

EntryPages::~EntryPages() = default;

QWidget* EntryPages::Control(const QString& name) const {
  for (QWidget* panel : panels_) {
    if (auto* found = panel->findChild<QWidget*>(name)) return found;
  }
  return nullptr;
}

// Walks up from each panel past unnamed wrappers to the first named ancestor. When that ancestor
// has the requested name, the panel itself is returned, not the ancestor. With no such panel, the
// name is tried as a control.
QWidget* EntryPages::Page(const QString& name) const {
  for (QWidget* panel : panels_) {
    // The page of a panel is the nearest named widget around it.
    QWidget* page = panel->parentWidget();
    while (page != nullptr && page->objectName().isEmpty()) page = page->parentWidget();
    if (page != nullptr && page->objectName() == name) return panel;
  }
  return Control(name);
}

void EntryPages::AddShownRoot(QWidget* root) { shown_->AddRoot(root); }

DossierSteps& EntryPages::Steps() { return *steps_; }

// Before Bind, every entry is null.
std::vector<DossierSteps*> EntryPages::AllSteps() {
  // The chain of save checks last.
  return {steps_.get(),    selectors_.get(), tables_.get(),     conditions_.get(),
          pictures_.get(), patents_.get(),   comparison_.get(), checks_.get()};
}

// The order matters here. checks_ must exist before steps_, pictures_ and tables_ take its chain,
// and rules_ must exist before the selectors, conditions and comparison that keep a reference to
// it.
void EntryPages::Bind(store::TDM1& dm, FormState& form, FileDialogService& dialogs) {
  if (rules_) Unbind();  // bound to another store before
  // Every control is bound before any rule is attached, so the controls already show the current
  // row when AttachRules runs.
  for (const BoundControl& bound : bound_) BindControl(bound, dm);
  // Limits kept by the control rather than by the field.
  for (const char* name : {"REG_DATE", "DB_REG_DATE"})
    ControlAs<DBEdit>(QString::fromLatin1(name))->setMaxBytes(kDateBytes);
  // These names are dereferenced unchecked, so each must exist on the pages as a DBEdit.
  for (const char* name : {"RESULTS_MOC", "RESULTS_PUBLIC", "RESULTS_PRIVATE", "RESULTS_TECH_USE", "RESULTS_SPE_TECH",
                           "RESULTS_TEST", "RESULTS_RECYCLE"}) {
    ControlAs<DBEdit>(QString::fromLatin1(name))->setMaxBytes(kCountBytes);
  }
  rules_ = std::make_unique<FieldRules>(form, messages_);
  steps_ = std::make_unique<FieldSteps>(*this, dm, form, messages_);
  pictures_ = std::make_unique<PictureSlots>(*this, dm, form, messages_, dialogs);
  patents_ = std::make_unique<PatentGroups>(*this, dm, form);
  checks_ = std::make_unique<SaveChecks>(*this, form, messages_);
  steps_->PutChecks(checks_->Chain());
  pictures_->PutChecks(checks_->Chain());
  selectors_ = std::make_unique<ClassificationSelectors>(*this, dm, form, *rules_);
  tables_ = std::make_unique<TextTables>(*this, dm, form, messages_);
  conditions_ = std::make_unique<ConstructionConditions>(*this, dm, form, *rules_, messages_);
  tables_->PutChecks(checks_->Chain());
  comparison_ = std::make_unique<ComparisonControls>(*this, dm, *rules_);
  // A binding row whose control is not on the pages is skipped.
  for (const FieldBinding& binding : FieldBindings()) {
    if (QWidget* control = Control(QString::fromLatin1(binding.name.data(), static_cast<int>(binding.name.size())))) {
      AttachRules(*control, dm);
    }
  }
}

// Both pass the selectors' level-3 code to the conditions. Before Bind, conditions_ is null and
// nothing happens.
void EntryPages::SummaryPageEntered() {
  if (conditions_) conditions_->PageControl2Enter(selectors_->GetLevelCodes().code3);
}

void EntryPages::SummaryPageLeft() {
  if (conditions_) conditions_->PageControl2Exit(selectors_->GetLevelCodes().code3);
}

void EntryPages::Unbind() {
  // The rules' handlers refer to the rules and the data module: they go
  // first, so no signal reaches what is about to be destroyed.
  for (const QMetaObject::Connection& connection : ruleConnections_) QObject::disconnect(connection);
  ruleConnections_.clear();
  // The check boxes' rule filters capture the rules, so each is replaced by the plain filter of
  // its key rule before rules_ is destroyed.
  for (const FieldBinding& binding : FieldBindings()) {
    if (auto* box =
            ControlAs<DBCheckBox>(QString::fromLatin1(binding.name.data(), static_cast<int>(binding.name.size()))))
      SetCharFilter(*box, KeyFilterOf(binding.key));
  }
  // The objects holding a reference to rules_ are destroyed before it.
  checks_.reset();
  comparison_.reset();
  patents_.reset();
  pictures_.reset();
  conditions_.reset();
  tables_.reset();
  selectors_.reset();
  steps_.reset();
  rules_.reset();
  // Last, each of the five control types lets go of its cursor.
  for (const BoundControl& bound : bound_) {
    QWidget* control = bound.control;
    if (auto* edit = qobject_cast<DBEdit*>(control)) {
      edit->unbind();
    } else if (auto* memo = qobject_cast<DBMemo*>(control)) {
      memo->unbind();
    } else if (auto* box = qobject_cast<DBCheckBox*>(control)) {
      box->unbind();
    } else if (auto* group = qobject_cast<DBRadioGroup*>(control)) {
      group->unbind();
    } else if (auto* list = qobject_cast<DBLookupComboBox*>(control)) {
      list->unbind();
    }
  }
}

// Bind calls this only for controls found by a FieldBindings name, so BindingOf returns a row
// here. The handlers capture rules_ and dm by reference, so every connection goes into
// ruleConnections_ for Unbind to cut.
void EntryPages::AttachRules(QWidget& control, store::TDM1& dm) {
  const FieldBinding& binding = *BindingOf(control.objectName().toStdString());
  FieldRules& rules = *rules_;
  QWidget* target = &control;

  if (binding.latinOnly) {
    control.setAttribute(Qt::WA_InputMethodEnabled, false);
    control.setInputMethodHints(Qt::ImhLatinOnly);
  }
  if (binding.enterMovesOn) {
    // EditKeyDown turns Return and Enter into Tab; other keys are not handled by it.
    SetKeyDownHandler(control, [target](const QKeyEvent& key) { return FieldRules::EditKeyDown(*target, key); });
  }
  if (CharFilter filter = KeyFilterOf(binding.key)) SetCharFilter(control, std::move(filter));

  if (auto* edit = qobject_cast<Edit*>(&control)) {
    auto* bound = qobject_cast<DBEdit*>(edit);
    // A field whose leaving converts widths holds converted text however its text reaches it.
    if (bound != nullptr && (binding.exit == ExitRule::kEditExit || binding.exit == ExitRule::kEditExitSP))
      bound->setStoredForm(NormalizeWidth);
    // The change rule is picked from the binding once and captured by value. The post-code rule
    // works on the NT_TBL_DETAIL cursor.
    const auto changeRule = [&rules, edit, bound, &dm, change = binding.change] {
      if (bound != nullptr && bound->loading()) return;  // showing the field is no change
      switch (change) {
        case ChangeRule::kPostChange:
          rules.BtnPostChange(*edit);
          break;
        case ChangeRule::kPostChangeSP:
          rules.BtnPostChangeSP(*edit);
          break;
        case ChangeRule::kPostCode:
          rules.PostCodeEditChange(*edit, dm.cursor("NT_TBL_DETAIL"));
          break;
        default:
          break;
      }
    };
    // The exit connection below is made for every edit and does nothing for kNone.
    if (binding.change != ChangeRule::kNone)
      ruleConnections_.push_back(QObject::connect(edit, &QLineEdit::textChanged, edit, changeRule));
    ruleConnections_.push_back(QObject::connect(edit, &Edit::exiting, edit, [&rules, edit, exit = binding.exit] {
      switch (exit) {
        case ExitRule::kEditExit:
          rules.EditExit(*edit);
          break;
        case ExitRule::kEditExitSP:
          rules.EditExitSP(*edit);
          break;
        case ExitRule::kRoundValueDown:
          rules.RoundValueDown(*edit);
          break;
        case ExitRule::kPostCode:
          rules.UsuallyEditExit(*edit);
          break;
        default:
          break;
      }
    }));
    // Entering sets the post-code flag that PostCodeEditChange reads; UsuallyEditExit clears it.
    if (binding.exit == ExitRule::kPostCode) {
      ruleConnections_.push_back(QObject::connect(edit, &Edit::entered, edit, [&rules] { rules.UsuallyEditEnter(); }));
    }
    if (edit->objectName() == QLatin1String("TECH_TITLE")) {
      // The name is repeated at the top of the other pages, from the row
      // already shown on: binding showed it before this connection.
      const auto echoName = [this](const QString& text) {
        for (const char* echo : {"TECH_TITLE2", "TECH_TITLE3", "TECH_TITLE4"}) {
          if (auto* label = ControlAs<QLabel>(QString::fromLatin1(echo))) label->setText(text);
        }
      };
      // The name is shown once from the current text and then on each change. Its connection is
      // kept with the others, so Unbind removes it too.
      echoName(edit->text());
      ruleConnections_.push_back(QObject::connect(edit, &QLineEdit::textChanged, this, echoName));
    }
    return;
  }
  if (auto* memo = qobject_cast<DBMemo*>(&control)) {
    if (binding.exit == ExitRule::kDescExit || binding.exit == ExitRule::kSummaryExit ||
        binding.exit == ExitRule::kDescExitPatent)
      memo->setStoredForm(NormalizeWidth);
    // As with edits, a change while the memo loads its field is ignored.
    ruleConnections_.push_back(QObject::connect(memo, &DBMemo::changed, memo, [&rules, memo, change = binding.change] {
      if (memo->loading()) return;
      if (change == ChangeRule::kSummary) {
        rules.SUMMARYChange(*memo);
      } else if (change == ChangeRule::kMemo) {
        FieldRules::MemoSpaceCheck(*memo);
      }
    }));
    ruleConnections_.push_back(QObject::connect(memo, &DBMemo::exiting, memo, [&rules, memo, exit = binding.exit] {
      if (exit == ExitRule::kDescExit) rules.DESCExit(*memo);
      if (exit == ExitRule::kSummaryExit) rules.DESCExit(*memo, true);
      if (exit == ExitRule::kDescExitPatent) rules.DESCExit_Patent(*memo);
    }));
    return;
  }
  if (auto* box = qobject_cast<DBCheckBox*>(&control)) {
    // The TERGET_OTHER control is looked up once here and dereferenced on each click, so it must
    // exist.
    if (binding.change == ChangeRule::kOtherGoal) {
      QWidget* other = Control(QStringLiteral("TERGET_OTHER"));
      ruleConnections_.push_back(QObject::connect(box, &QCheckBox::clicked, box,
                                                  [&rules, box, other] { rules.TERGET_OTHER_YNClick(*box, *other); }));
    } else {
      ruleConnections_.push_back(
          QObject::connect(box, &QCheckBox::clicked, box, [&rules, box] { rules.BtnPostChange(*box); }));
      // ChangeCheckBoxKeyPress marks the change only for a space; the filter always returns true.
      SetCharFilter(*box, [&rules, box](QChar key) {
        rules.ChangeCheckBoxKeyPress(*box, key);
        return true;
      });
    }
    return;
  }
  if (auto* group = qobject_cast<DBRadioGroup*>(&control)) {
    // kPostChangeSP always marks the change. kPostChange marks it only for record type 0 (see
    // FieldRules::BtnPostChange).
    ruleConnections_.push_back(
        QObject::connect(group, &DBRadioGroup::clicked, group, [&rules, group, change = binding.change] {
          if (change == ChangeRule::kPostChangeSP) rules.BtnPostChangeSP(*group);
          if (change == ChangeRule::kPostChange) rules.BtnPostChange(*group);
        }));
    return;
  }
  if (auto* list = qobject_cast<DBLookupComboBox*>(&control)) {
    // Only a kPostChangeSP list gets a connection, run on each pick.
    if (binding.change == ChangeRule::kPostChangeSP) {
      ruleConnections_.push_back(
          QObject::connect(list, &DBLookupComboBox::picked, list, [&rules, list] { rules.BtnPostChangeSP(*list); }));
    }
  }
}

}  // namespace tessaline::pages
