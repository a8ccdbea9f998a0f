/*
 * Builds and runs the six construction-condition slots of the summary page. LayOutConditions must
 * create the panels, labels, edits and hidden definition edits first, because the constructor
 * binds them by name and Find throws when one is absent. Entering the page with a code reads the
 * definition file, fills each slot's hidden ORD, TYPE, Name and F_UNIT edits in its view
 * NT_TBL_CONST_CONDITION_k, and shows the one panel that matches the slot's kind. Ticks and
 * options are not bound to a field, so an event filter puts the view into edit mode when they are
 * pressed, and the save writes them into TXT. After each post, rows of NT_TBL_CONST_CONDITION that
 * lack REG_NO or ORD are removed.
 */
#include "pages/construction_conditions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include "dossier/condition_definitions.h"
#include "dossier/dossier_rows.h"
#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "pages/field_steps.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/key_hooks.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

constexpr const char* kTitle = "Tessaline";
// All five kind panels of a slot share one rectangle, so only the shown one is seen; slot k sits
// at y = 22 + (k-1)*36, so slot 3 is at 94.
constexpr int kSlotWidth = 585;
constexpr int kSlotHeight = 36;
// Byte limit of each text memo, applied at layout and again after binding.
constexpr int kTextLimit = 255;
// The panel letters of the five kinds; the reset walks them to hide every plCNST_ panel.
constexpr const char* kKinds = "MNRST";

// Names are plain concatenations: N("ORD", 3) gives "ORD3" and N("DBEdit_R", 2, 1) gives
// "DBEdit_R21".
QString N(const char* base, int number) { return QString::fromLatin1(base) + QString::number(number); }
QString N(const char* base, int slot, int part) { return N(base, slot) + QString::number(part); }
// The text memo of slot 2 is named without the underscore.
QString TextMemoName(int slot) { return slot == 2 ? QStringLiteral("DBMemoT2") : N("DBMemo_T", slot); }

// Named plCNST_<kind><slot>; it stays hidden until the build shows it for the slot's kind.
QFrame* SlotPanel(QGroupBox* area, char kind, int slot) {
  auto* panel = new QFrame(area);
  panel->setObjectName(N((std::string("plCNST_") + kind).c_str(), slot));
  panel->setGeometry(10, 22 + (slot - 1) * kSlotHeight, kSlotWidth, kSlotHeight);
  panel->setVisible(false);
  return panel;
}

QLabel* Label(QWidget* parent, const QString& name, int x, int y, int width, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, 16);
  return label;
}

// The condition's name above its controls.
void NameLabel(QWidget* panel, const QString& name) { Label(panel, name, 0, 0, kSlotWidth, {}); }

// Input methods are off, so the number edits take only direct key input.
DBEdit* NumberEdit(QWidget* panel, MessageService& messages, const QString& name, int x) {
  auto* edit = new TRightDBEdit(messages, panel);
  edit->setObjectName(name);
  edit->setGeometry(x, 16, 90, 20);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

// A message of the general error handler.
Message ErrorMessage(const std::string& text) { return Message{kTitle, text, MessageIcon::Error, kOk}; }

}  // namespace

void LayOutConditions(QGroupBox* area, MessageService& messages) {
  for (int k = 1; k <= ConstructionConditions::kSlots; ++k) {
    QFrame* m = SlotPanel(area, 'M', k);
    NameLabel(m, N("Label_M", k));
    for (int i = 1; i <= ConstructionConditions::kChoices; ++i) {
      auto* box = new QCheckBox(m);
      // Boxes are numbered across slots, seven per slot: slot 2, choice 3 is CheckBox10.
      // CheckBoxChange relies on this to find the slot.
      box->setObjectName(N("CheckBox", 7 * (k - 1) + i));
      box->setGeometry(8 + (i - 1) * 80, 16, 73, 20);
    }
    QFrame* n = SlotPanel(area, 'N', k);
    NameLabel(n, N("Label_N", k, 1));
    NumberEdit(n, messages, N("DBEdit_N", k), 8);
    Label(n, N("Label_N", k, 2), 104, 18, 120);
    QFrame* r = SlotPanel(area, 'R', k);
    NameLabel(r, N("Label_R", k, 1));
    NumberEdit(r, messages, N("DBEdit_R", k, 1), 8);
    Label(r, N("Label_R", k, 3), 104, 18, 16, QStringLiteral("～"));
    NumberEdit(r, messages, N("DBEdit_R", k, 2), 124);
    Label(r, N("Label_R", k, 2), 220, 18, 120);
    QFrame* s = SlotPanel(area, 'S', k);
    NameLabel(s, N("Label_S", k));
    auto* frame = new QFrame(s);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(8, 15, 400, 21);
    // The group keeps the slot's two radio buttons exclusive; ShowOptions relaxes this for a
    // moment.
    auto* options = new QButtonGroup(frame);
    for (int b = 0; b < 2; ++b) {
      auto* button = new QRadioButton(frame);
      // Two buttons per slot: slot 3 has RadioButton5 and RadioButton6.
      button->setObjectName(N("RadioButton", 2 * k - 1 + b));
      button->setGeometry(6 + b * 196, 1, 190, 19);
      options->addButton(button);
    }
    QFrame* t = SlotPanel(area, 'T', k);
    NameLabel(t, N("Label_T", k));
    auto* memo = new DBMemo(messages, t);
    memo->setObjectName(TextMemoName(k));
    memo->setGeometry(8, 16, 570, 20);
    memo->setMaxBytes(kTextLimit);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The slot's definition as stored with its row; never shown.
    for (const char* hidden : {"ORD", "TYPE", "Name", "F_UNIT"}) {
      // The hidden edits belong to the area rather than a panel, so hiding a panel does not affect
      // them.
      auto* edit = new DBEdit(messages, area);
      edit->setObjectName(N(hidden, k));
      edit->setVisible(false);
    }
  }
  // Shown only when the code has no definition lines.
  auto* none = Label(area, QStringLiteral("lblNoCnst"), 16, 26, 400, QStringLiteral("入力項目はありません。"));
  none->setVisible(false);
}

ConstructionConditions::ConstructionConditions(EntryPages& pages, store::TDM1& dm, FormState& form,
                                               FieldRules& rules, MessageService& messages)
    : pages_(pages), dm_(dm), form_(form), rules_(rules), messages_(messages) {
  // Bind looks the controls up by name, so LayOutConditions must have run on the page before this.
  Bind();
  // The flag stops the check from running again while its own deletions are under way.
  afterPost_ = dm_.cursor("NT_TBL_CONST_CONDITION").subscribe(store::CursorEvent::kAfterPost, [this](store::Cursor&) {
    if (!checking_) CdsCnstDataChk();
  });
}

ConstructionConditions::~ConstructionConditions() {
  dm_.cursor("NT_TBL_CONST_CONDITION").unsubscribe(afterPost_);
  // The controls may have gone with their page already.
  for (const QPointer<QObject>& control : bound_) {
    // A deleted control leaves a null pointer, which both casts turn into null, so it is skipped.
    if (auto* edit = qobject_cast<DBEdit*>(control.data())) edit->unbind();
    if (auto* memo = qobject_cast<DBMemo*>(control.data())) memo->unbind();
  }
}

template <class T>
T& ConstructionConditions::Find(const QString& name) const {
  T* found = pages_.ControlAs<T>(name);
  // A missing control is a layout error and is reported with its name rather than returned as
  // null.
  if (found == nullptr) throw std::logic_error("no condition control " + name.toStdString());
  return *found;
}

store::Cursor& ConstructionConditions::View(int slot) const {
  // Slot 4 maps to the cursor "NT_TBL_CONST_CONDITION_4".
  return dm_.cursor("NT_TBL_CONST_CONDITION_" + std::to_string(slot));
}

DBEdit& ConstructionConditions::TypeEdit(int slot) const { return Find<DBEdit>(N("TYPE", slot)); }

void ConstructionConditions::Bind() {
  for (int k = 1; k <= kSlots; ++k) {
    store::Cursor& view = View(k);
    const auto bindEdit = [&](const QString& name, const char* field) -> DBEdit& {
      auto& edit = Find<DBEdit>(name);
      edit.bind(view, field);
      bound_.push_back(&edit);
      return edit;
    };
    for (const auto& [name, field] : {std::pair{"ORD", "ORD"}, std::pair{"TYPE", "TYPE"}, std::pair{"Name", "NAME"},
                                      std::pair{"F_UNIT", "F_UNIT"}})
      bindEdit(N(name, k), field);
    // The single number and the lower range value are both bound to MIN_VAL of the same view; the
    // build shows only one of their panels.
    DBEdit& single = bindEdit(N("DBEdit_N", k), "MIN_VAL");
    DBEdit& lower = bindEdit(N("DBEdit_R", k, 1), "MIN_VAL");
    DBEdit& upper = bindEdit(N("DBEdit_R", k, 2), "MAX_VAL");
    connect(&single, &Edit::exiting, this, [this, &single] { rules_.RoundValue(single); });
    for (DBEdit* range : {&lower, &upper})
      connect(range, &Edit::exiting, this, [this, range] { rules_.RoundValueSP(*range); });
    for (DBEdit* number : {&single, &lower, &upper}) {
      SetCharFilter(*number, ChkValue);
      SetKeyDownHandler(*number, [number](const QKeyEvent& key) { return FieldRules::EditKeyDown(*number, key); });
    }

    auto& memo = Find<DBMemo>(TextMemoName(k));
    memo.bind(view, "TXT");
    memo.setMaxBytes(kTextLimit);
    bound_.push_back(&memo);
    // Edits made while the memo loads its field are not space-checked.
    connect(&memo, &DBMemo::changed, this, [&memo] {
      if (!memo.loading()) FieldRules::MemoSpaceCheck(memo);
    });
    connect(&memo, &DBMemo::exiting, this, [this, &memo] { rules_.DBMemoSpExit(memo); });
    SetCharFilter(memo, DBMemoSpKeyPress);

    // Boxes and buttons have no field binding; the filter moves their view into edit mode when
    // they are pressed.
    for (int i = 1; i <= kChoices; ++i) Find<QCheckBox>(N("CheckBox", 7 * (k - 1) + i)).installEventFilter(this);
    for (int b = 0; b < 2; ++b) Find<QRadioButton>(N("RadioButton", 2 * k - 1 + b)).installEventFilter(this);
  }
  // Leaving a range panel checks that its lower value is not above the upper one.
  std::vector<QPointer<QFrame>> rangePanels;
  for (int k = 1; k <= kSlots; ++k) rangePanels.emplace_back(&Find<QFrame>(N("plCNST_R", k)));
  // Focus changes are watched for the whole application; the range check runs when focus moves
  // from inside a range panel to outside it.
  connect(qApp, &QApplication::focusChanged, this, [this, rangePanels](QWidget* old, QWidget* now) {
    for (int k = 1; k <= kSlots; ++k) {
      const QPointer<QFrame>& panel = rangePanels[static_cast<std::size_t>(k - 1)];
      // Once a panel has been deleted, no later slot is checked.
      if (panel.isNull()) return;
      const auto inside = [&panel](QWidget* w) { return w != nullptr && panel->isAncestorOf(w); };
      if (inside(old) && !inside(now)) ChkTypR(k);
    }
  });
}

bool ConstructionConditions::eventFilter(QObject* watched, QEvent* event) {
  if (auto* box = qobject_cast<QCheckBox*>(watched)) {
    const bool blank = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    // A mouse press or the space key can toggle a box; either one starts the edit before the
    // toggle happens.
    if (event->type() == QEvent::MouseButtonPress || blank) CheckBoxChange(*box);
  } else if (auto* button = qobject_cast<QRadioButton*>(watched)) {
    // Qt's four arrow keys are consecutive from Key_Left to Key_Down; releasing one may move the
    // checked option.
    const bool arrow = event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() >= Qt::Key_Left &&
                       static_cast<QKeyEvent*>(event)->key() <= Qt::Key_Down;
    if (event->type() == QEvent::MouseButtonPress || arrow) RadioButtonChange(*button);
  }
  // The event is only observed and then passed on.
  return QObject::eventFilter(watched, event);
}

void ConstructionConditions::PageControl2Enter(const std::string& level3Code) {
  // An empty code is never treated as built, so it always leads to a rebuild.
  const bool sameCode = builtFor_ && *builtFor_ == level3Code && !level3Code.empty();
  if (sameCode) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BuildConditions(level3Code);
  QApplication::restoreOverrideCursor();
  builtFor_ = level3Code;
}

// Hides all 30 kind panels and the empty-list label, then hides and unticks all 42 boxes.
void ConstructionConditions::ResetConditionControls() {
  for (int k = 1; k <= kSlots; ++k)
    for (const char kind : std::string_view(kKinds))
      Find<QFrame>(N((std::string("plCNST_") + kind).c_str(), k)).setVisible(false);
  Find<QLabel>(QStringLiteral("lblNoCnst")).setVisible(false);
  for (int n = 1; n <= kSlots * kChoices; ++n) {
    auto& box = Find<QCheckBox>(N("CheckBox", n));
    box.setVisible(false);
    box.setChecked(false);
  }
}

void ConstructionConditions::SetHidden(DBEdit& edit, const std::string& cp932) {
  const QString text = FromSjis(cp932);
  // Equal text is not written again; otherwise the text is put into the bound field by flush.
  if (edit.text() == text) return;
  edit.setTextAndCaret(text, 0);
  edit.flush();
}

void ConstructionConditions::BuildConditions(const std::string& code) {
  // Emptying the kinds below is part of the build, no edit of the user's.
  const bool postEnabled = form_.PostButtonEnabled();
  ResetConditionControls();
  // Every slot's TYPE is cleared first, so a slot that gets no definition line keeps an empty
  // type, and the save then deletes its rows.
  for (int k = 1; k <= kSlots; ++k) SetHidden(TypeEdit(k), {});
  // count is the number of definition lines for the code: slots numbered above it lose the row
  // they are inserting or positioned on, and the rest are posted.
  const auto finish = [&](int count) {
    for (int k = 1; k <= kSlots; ++k) {
      store::Cursor& view = View(k);
      if (k > count) {
        if (view.state() == store::CursorState::kInsert || view.position() >= 0) view.deleteRow();
      } else {
        view.post();
      }
    }
    form_.RestorePost(postEnabled);
  };

  QFile in(QString::fromStdString(dm_.folder().ConditionDefinitions().string()));
  // With no definition file, every view's pending changes are cancelled and no rows are deleted.
  if (!in.open(QIODevice::ReadOnly)) {
    messages_.Show(ErrorMessage("ファイルが見つかりません"));
    // Without definitions the stored answers stay as they are.
    for (int k = 1; k <= kSlots; ++k) View(k).cancel();
    form_.RestorePost(postEnabled);
    return;
  }
  const std::string content = in.readAll().toStdString();
  const std::vector<ConditionFields> lines = ConditionLinesOf(content, code);
  int count = 0;
  for (const ConditionFields& fields : lines) {
    ++count;
    const std::string& slotText = fields.size() > 1 ? fields[1] : std::string();
    // Field 1 must be a single digit from 1 to 6; any other line is skipped but still counted.
    if (slotText.size() != 1 || slotText[0] < '1' || slotText[0] > '6') continue;
    const int k = slotText[0] - '0';
    // The view must be in edit mode before the hidden edits write into it.
    CdsChangeConstMode(View(k));
    // The fields a kind reads, in the order it reads them: a short line
    // stops the build there, keeping the rows built so far.
    const auto stop = [&](int index) {
      messages_.Show(ErrorMessage("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")"));
      // A short line posts every view as it stands and skips the deletion of the slots above the
      // count.
      for (int slot = 1; slot <= kSlots; ++slot) View(slot).post();
      form_.RestorePost(postEnabled);
    };
    const auto missing = [&](std::size_t index) {
      if (index < fields.size()) return false;
      stop(static_cast<int>(index));
      return true;
    };
    SetHidden(Find<DBEdit>(N("ORD", k)), slotText);
    if (missing(2)) return;
    SetHidden(TypeEdit(k), fields[2]);
    if (missing(3)) return;
    SetHidden(Find<DBEdit>(N("Name", k)), fields[3]);
    const QString name = FromSjis(fields[3]);
    const std::string& kind = fields[2];
    // Field layout: 1 slot, 2 kind, 3 name, 4 choices or unit; the stored answer restores the
    // ticks or options.
    const std::string stored = View(k).fieldText("TXT");
    if (kind == "M") {
      if (missing(4)) return;
      ShowChoices(k, SplitConditionChoices(fields[4]), stored);
      Find<QLabel>(N("Label_M", k)).setText(name);
      Find<QFrame>(N("plCNST_M", k)).setVisible(true);
    } else if (kind == "N" || kind == "R") {
      // For slot 2 with kind R, this shows plCNST_R2, names Label_R21 and puts the unit in
      // Label_R22.
      const char* letter = kind == "N" ? "N" : "R";
      Find<QFrame>(N((std::string("plCNST_") + letter).c_str(), k)).setVisible(true);
      Find<QLabel>(N((std::string("Label_") + letter).c_str(), k, 1)).setText(name);
      ShowUnit(k, Find<QLabel>(N((std::string("Label_") + letter).c_str(), k, 2)), fields);
    } else if (kind == "S") {
      if (missing(4)) return;
      const std::vector<std::string> options = SplitConditionChoices(fields[4]);
      if (options.size() < 2) {
        // The reported index is size minus 2: a single option reports -1.
        stop(static_cast<int>(options.size()) - 2);  // the second-last option
        return;
      }
      ShowOptions(k, options, stored);
      Find<QLabel>(N("Label_S", k)).setText(name);
      Find<QFrame>(N("plCNST_S", k)).setVisible(true);
    } else if (kind == "T") {
      Find<QLabel>(N("Label_T", k)).setText(name);
      Find<QFrame>(N("plCNST_T", k)).setVisible(true);
    }
  }
  if (count == 0) Find<QLabel>(QStringLiteral("lblNoCnst")).setVisible(true);
  finish(count);
}

// Shows up to seven choices. Stored TXT holds one flag per choice, so "0110" ticks the second and
// third. An empty answer leaves the boxes unticked after the reset, and choices past the end of
// the answer are unticked.
void ConstructionConditions::ShowChoices(int slot, const std::vector<std::string>& choices, const std::string& stored) {
  for (std::size_t i = 0; i < choices.size() && i < kChoices; ++i) {
    auto& box = Find<QCheckBox>(N("CheckBox", 7 * (slot - 1) + static_cast<int>(i) + 1));
    box.setText(FromSjis(choices[i]));
    box.setVisible(true);
    if (!stored.empty()) box.setChecked(i < stored.size() && stored[i] == '1');
  }
}

// Only the last two options are used. The group's exclusivity is off while they are set, so both
// buttons can be left unchecked when the stored value is neither "0" nor "1".
void ConstructionConditions::ShowOptions(int slot, const std::vector<std::string>& options, const std::string& stored) {
  auto& first = Find<QRadioButton>(N("RadioButton", 2 * slot - 1));
  auto& second = Find<QRadioButton>(N("RadioButton", 2 * slot));
  first.setText(FromSjis(options[options.size() - 2]));
  second.setText(FromSjis(options.back()));
  QButtonGroup* group = first.group();
  group->setExclusive(false);
  first.setChecked(stored == "0");
  second.setChecked(stored == "1");
  group->setExclusive(true);
}

void ConstructionConditions::ShowUnit(int slot, QLabel& unitLabel, const std::vector<std::string>& fields) {
  // A unit exists only when the line has exactly five fields, and only then is F_UNIT written.
  const bool hasUnit = fields.size() == 5;
  unitLabel.setVisible(hasUnit);
  if (!hasUnit) return;
  unitLabel.setText(FromSjis(fields[4]));
  SetHidden(Find<DBEdit>(N("F_UNIT", slot)), fields[4]);
}

void ConstructionConditions::CdsChangeConstMode(store::Cursor& view) {
  // With no row, edit() starts one; it takes the dossier's REG_NO.
  if (view.state() == store::CursorState::kBrowse) view.edit();
}

// Always seven characters, one per box: ticks on boxes 1 and 4 give "1001000".
std::string ConstructionConditions::ChoiceFlags(int slot) const {
  std::string flags;
  for (int i = 1; i <= kChoices; ++i)
    flags += Find<QCheckBox>(N("CheckBox", 7 * (slot - 1) + i)).isChecked() ? '1' : '0';
  return flags;
}

// "0" for the first button, "1" for the second, and empty when neither is checked.
std::string ConstructionConditions::OptionValue(int slot) const {
  if (Find<QRadioButton>(N("RadioButton", 2 * slot - 1)).isChecked()) return "0";
  if (Find<QRadioButton>(N("RadioButton", 2 * slot)).isChecked()) return "1";
  return {};
}

std::optional<std::string> ConstructionConditions::AnswerText(int slot, const std::string& kind) const {
  if (kind == "M") return ChoiceFlags(slot);
  if (kind == "S") return OptionValue(slot);
  return std::nullopt;
}

void ConstructionConditions::PutDataConst(store::Cursor& view, DBEdit& typeEdit) {
  // The slot is found by comparing cursor addresses; it remains 0 for a view that is not one of
  // the six.
  int slot = 0;
  for (int s = 1; s <= kSlots; ++s)
    if (&View(s) == &view) slot = s;
  // An empty type means the slot has no definition, so every row of its view is removed, including
  // a pending insert.
  if (typeEdit.text().isEmpty()) {
    if (view.state() == store::CursorState::kInsert) view.deleteRow();
    while (!view.isEmpty()) {
      view.first();
      view.deleteRow();
    }
    form_.DisablePost();
    return;
  }
  // A view that is still browsing has no changes to settle.
  if (view.state() == store::CursorState::kBrowse) return;
  const std::string kind = typeEdit.text().toStdString();
  const store::Value none;
  // Each kind clears the fields it does not use: M and S keep only TXT, N keeps MIN_VAL, R keeps
  // both bounds, and T keeps only TXT.
  if (const std::optional<std::string> answer = AnswerText(slot, kind)) {
    // An empty answer is stored as no value rather than as empty text.
    view.setValue("TXT", answer->empty() ? none : store::Value(*answer));
    view.setValue("MIN_VAL", none);
    view.setValue("MAX_VAL", none);
  } else if (kind == "N") {
    view.setValue("MAX_VAL", none);
  } else if (kind == "R") {
    view.setValue("TXT", none);
  } else if (kind == "T") {
    view.setValue("MIN_VAL", none);
    view.setValue("MAX_VAL", none);
    view.setValue("F_UNIT", none);
  }
  view.post();
}

void ConstructionConditions::CdsCnstDataChk() {
  checking_ = true;
  store::Cursor& rows = dm_.cursor("NT_TBL_CONST_CONDITION");
  // Deleting a row moves the next one into the same index, so the index grows only when a row is
  // kept.
  rows.settle();
  int at = 0;
  while (at < rows.rowCount()) {
    rows.moveTo(at);
    if (rows.isEmpty("REG_NO") || rows.isEmpty("ORD")) {
      rows.deleteRow();
    } else {
      ++at;
    }
  }
  checking_ = false;
  // Whatever this check changed does not count as an edit that needs posting.
  form_.DisablePost();
}

void ConstructionConditions::SaveDossier() {
  // The controls were written into their views before; settle them so the
  // ticks and options (not bound to a field) go in now.
  for (int k = 1; k <= kSlots; ++k) PutDataConst(View(k), TypeEdit(k));
  // The posts above may already have run this check through the after-post handler; running it
  // here also covers views that were not posted.
  CdsCnstDataChk();
}

void ConstructionConditions::UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const {
  // The rows the user changed since the build, as the save would write them.
  for (int k = 1; k <= kSlots; ++k) {
    const store::Cursor& view = View(k);
    if (view.state() == store::CursorState::kBrowse) continue;
    // Only kinds M and S contribute, because the other kinds' answers are already in their bound
    // fields.
    if (const auto answer = AnswerText(k, TypeEdit(k).text().toStdString())) texts.push_back({&view, "TXT", *answer});
  }
}

void ConstructionConditions::CheckBoxChange(QCheckBox& box) {
  // The prefix "CheckBox" is eight characters long; the slot is (n+6)/7, so CheckBox10 belongs to
  // slot 2.
  const int number = box.objectName().mid(8).toInt();
  CdsChangeConstMode(View((number + kChoices - 1) / kChoices));
}

void ConstructionConditions::RadioButtonChange(QRadioButton& button) {
  // The prefix "RadioButton" is eleven characters long; the slot is (n+1)/2, so RadioButton5
  // belongs to slot 3.
  const int number = button.objectName().mid(11).toInt();
  CdsChangeConstMode(View((number + 1) / 2));
}

void ConstructionConditions::ChkTypR(int slot) {
  auto& lower = Find<DBEdit>(N("DBEdit_R", slot, 1));
  const QString low = lower.text(), high = Find<DBEdit>(N("DBEdit_R", slot, 2)).text();
  // Only two filled-in integers are compared, and equal bounds pass.
  if (low.isEmpty() || high.isEmpty() || !IsIntegerText(low) || !IsIntegerText(high)) return;
  if (high.toLongLong() >= low.toLongLong()) return;
  messages_.Show(Message{kTitle, Find<QLabel>(N("Label_R", slot, 1)).text().toStdString() + "の入力に矛盾があります。",
                         MessageIcon::Information, kOk});
  // Focus returns to the lower value, and the message names the condition by its label.
  lower.setFocus(Qt::OtherFocusReason);
}

}  // namespace tessaline::pages
