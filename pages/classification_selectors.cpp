/*
 * Runs the five classifications of a dossier. Each has four chained drop-down lists that show
 * titles, plus a hidden DBEdit per level holding the chosen code. LayOutClassifications creates
 * the controls by name, and the constructor finds them again by those names and wires them up.
 * When a list opens, it is filled from the level's code table, filtered to the children of the
 * parent's code. When an entry is chosen, its code goes into the hidden edit and the levels below
 * are cleared. When a dossier is opened, each stored code is turned back into its title.
 */
#include "pages/classification_selectors.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "store/value_ops.h"
#include "widgets/db_edit.h"
#include "widgets/key_hooks.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

QString ListName(int level, int classification) {
  return QString::fromStdString(ClassificationListName(level, classification));
}

QString EditName(int level, int classification) {
  return QString::fromStdString(ClassificationCodeField(level, classification));
}

QString CodeText(const store::Cursor& table, int position) {
  return QString::fromStdString(store::FieldText(table.valueAt(position, 0)));
}

QString TitleText(const store::Cursor& table, int position) {
  return FromSjis(store::FieldText(table.valueAt(position, kClassificationTitleField)));
}

}  // namespace

// Typing is blocked by the read-only line edit and by the ChkLevel key filter. Choosing is left to
// the popup.
LevelList::LevelList(QWidget* parent) : QComboBox(parent) {
  // The list shows a title even when its items are not built yet; the
  // user chooses by mouse or list keys only.
  setEditable(true);
  lineEdit()->setReadOnly(true);
  setInsertPolicy(QComboBox::NoInsert);
  SetCharFilter(*this, ChkLevel);
}

void LevelList::showPopup() {
  emit droppingDown();
  QComboBox::showPopup();
}

void LevelList::clearItems() {
  const QString shown = currentText();
  // Blocking signals stops the clearing from being reported as a choice. The shown text is put
  // back afterwards because clear() empties it.
  const QSignalBlocker quiet(this);
  clear();
  setEditText(shown);
}

void LayOutClassifications(QGroupBox* area, MessageService& messages, std::vector<BoundControl>& bound) {
  constexpr int kCaptionWidth = 60, kListWidth = 190, kLeft = 10, kTop = 44, kRow = 26;
  auto* hint = new QLabel(QStringLiteral("レベル１から順に選択してください。　(新技術が主に活用される分類を分類１に入力してください。)"),
                          area);
  hint->setGeometry(kLeft, 18, 840, 18);
  const QString levelCaptions[] = {QStringLiteral("レベル１"), QStringLiteral("レベル２"), QStringLiteral("レベル３"),
                                   QStringLiteral("レベル４")};
  for (int n = 1; n <= ClassificationSelectors::kLevels; ++n) {
    auto* caption = new QLabel(levelCaptions[n - 1], area);
    // Columns are 198 px apart; level 3 starts at x = 10 + 60 + 2 × 198 = 466.
    caption->setGeometry(kLeft + kCaptionWidth + (n - 1) * (kListWidth + 8), kTop, kListWidth, 18);
  }
  for (int k = 1; k <= ClassificationSelectors::kClassifications; ++k) {
    const int y = kTop + 20 + (k - 1) * kRow;
    // Each caption counts in full-width digits: classification 1 gets 分類１.
    auto* caption = new QLabel(QStringLiteral("分類%1").arg(QChar(0xFF10 + k)), area);
    caption->setGeometry(kLeft, y + 3, kCaptionWidth, 18);
    for (int n = 1; n <= ClassificationSelectors::kLevels; ++n) {
      auto* list = new LevelList(area);
      list->setObjectName(ListName(n, k));
      list->setGeometry(kLeft + kCaptionWidth + (n - 1) * (kListWidth + 8), y, kListWidth, 22);
      // The code of the chosen level, kept in NT_TBL_MAIN; never shown.
      auto* edit = new DBEdit(messages, area);
      edit->setObjectName(EditName(n, k));
      edit->setVisible(false);
      // Each edit is only recorded here. It is bound to NT_TBL_MAIN later, together with the other
      // bound controls.
      bound.push_back({edit, "NT_TBL_MAIN"});
    }
  }
}

// LayOutClassifications must already have created the twenty lists and edits, because they are
// looked up by the same names.
ClassificationSelectors::ClassificationSelectors(EntryPages& pages, store::TDM1& dm, FormState& form,
                                                 FieldRules& rules)
    : pages_(pages), dm_(dm), form_(form) {
  for (int k = 1; k <= kClassifications; ++k) {
    for (int n = 1; n <= kLevels; ++n) {
      LevelList* list = pages_.ControlAs<LevelList>(ListName(n, k));
      DBEdit* edit = pages_.ControlAs<DBEdit>(EditName(n, k));
      lists_[k - 1][n - 1] = list;
      edits_[k - 1][n - 1] = edit;
      // Every change of a code marks the dossier (BtnPostChangeSP).
      connect(edit, &QLineEdit::textChanged, this, [edit, &rules] {
        // Writes made while a dossier is loading are not counted as changes.
        if (!edit->loading()) rules.BtnPostChangeSP(*edit);
      });
      // Each list is filled just before it opens: level 1 from the whole table, and lower levels
      // from the parent's list and code in the same classification.
      connect(list, &LevelList::droppingDown, this, [this, list, n, k] {
        if (n == 1) {
          Level1DropDown(*list);
          return;
        }
        LevelList& parentList = *lists_[k - 1][n - 2];
        DBEdit& own = *edits_[k - 1][n - 1];
        DBEdit& parentEdit = *edits_[k - 1][n - 2];
        if (n == 2) SetItemLevel2(parentList, *list, own, parentEdit);
        if (n == 3) SetItemLevel3(parentList, *list, own, parentEdit);
        if (n == 4) SetItemLevel4(parentList, *list, own, parentEdit);
      });
      // activated fires only on a user's choice, so filling a list programmatically never stores a
      // code.
      connect(list, &QComboBox::activated, this, [this, list, n, k] {
        DBEdit& own = *edits_[k - 1][n - 1];
        if (n == 1) Level1Change(*list);
        if (n == 2) SetValueLevel2(*list, own);
        if (n == 3) SetValueLevel3(*list, own);
        if (n == 4) SetValueLevel4(*list, own);
      });
    }
  }
}

LevelList* ClassificationSelectors::List(int level, int classification) const {
  // at() throws std::out_of_range for a level outside 1–4 or a classification outside 1–5.
  return lists_.at(static_cast<std::size_t>(classification - 1)).at(static_cast<std::size_t>(level - 1));
}

DBEdit* ClassificationSelectors::CodeEdit(int level, int classification) const {
  return edits_.at(static_cast<std::size_t>(classification - 1)).at(static_cast<std::size_t>(level - 1));
}

ClassificationSelectors::Slot ClassificationSelectors::SlotOf(const QObject& control) const {
  for (int k = 1; k <= kClassifications; ++k)
    for (int n = 1; n <= kLevels; ++n)
      if (List(n, k) == &control || CodeEdit(n, k) == &control) return {n, k};
  // {0, 0} means the control is none of the twenty, and passing it to List or CodeEdit would
  // throw.
  return {0, 0};
}

store::Cursor& ClassificationSelectors::LevelTable(int level) {
  return dm_.cursor(ClassificationCodeTable(level));
}

void ClassificationSelectors::NewDossier() {
  for (auto& lists : lists_)
    for (LevelList* list : lists) {
      list->clearItems();
      list->setEditText({});
    }
}

void ClassificationSelectors::EditDossier() {
  // Removes the range filters left by drop-downs on levels 2–4 before the stored codes are looked
  // up.
  for (int n = 2; n <= kLevels; ++n) LevelTable(n).setFilter("");
  SetGrpTitle();
}

void ClassificationSelectors::Level1DropDown(LevelList& list) {
  list.clearItems();
  const QSignalBlocker quiet(&list);
  const QString shown = list.currentText();
  // Classifications 2 to 5 may be cleared through an empty first item.
  if (&list != List(1, 1)) list.addItem(QString());
  store::Cursor& table = LevelTable(1);
  for (int row = 0; row < table.rowCount(); ++row) {
    const QString title = TitleText(table, row);
    // Rows with an empty title are left out of the list.
    if (!title.isEmpty()) list.addItem(title);
  }
  // If the shown text is not an item, findText gives -1, which leaves nothing selected. The text
  // is then put back by hand.
  list.setCurrentIndex(list.findText(shown));
  list.setEditText(shown);
}

void ClassificationSelectors::FillLevel(int level, LevelList& parentList, LevelList& list, DBEdit& parentEdit) {
  list.clearItems();
  // With no parent chosen, the list stays empty.
  if (parentList.currentText().isEmpty()) return;
  bool isNumber = false;
  // Appending "00" multiplies the parent code by 100. Parent 12 gives 1200, so the range is 1200
  // up to but not including 1300.
  const long long lower = (parentEdit.text() + QStringLiteral("00")).toLongLong(&isNumber);
  // A parent code that is not a number leaves the list empty.
  if (!isNumber) return;
  AddCmbList(list, LevelTable(level), lower + 100, lower);
}

void ClassificationSelectors::SetItemLevel2(LevelList& parentList, LevelList& list, DBEdit&, DBEdit& parentEdit) {
  FillLevel(2, parentList, list, parentEdit);
}

void ClassificationSelectors::SetItemLevel3(LevelList& parentList, LevelList& list, DBEdit&, DBEdit& parentEdit) {
  FillLevel(3, parentList, list, parentEdit);
}

void ClassificationSelectors::SetItemLevel4(LevelList& parentList, LevelList& list, DBEdit&, DBEdit& parentEdit) {
  FillLevel(4, parentList, list, parentEdit);
}

void ClassificationSelectors::AddCmbList(LevelList& list, store::Cursor& table, long long upper, long long lower) {
  // The filter stays on until a dossier is opened.
  table.setFilter("CD >= " + std::to_string(lower) + " and CD < " + std::to_string(upper));
  const QSignalBlocker quiet(&list);
  const QString shown = list.currentText();
  for (int row = 0; row < table.rowCount(); ++row) {
    const QString title = TitleText(table, row);
    if (!title.isEmpty()) list.addItem(title);
  }
  list.setCurrentIndex(list.findText(shown));
  list.setEditText(shown);
}

void ClassificationSelectors::SetCode(DBEdit& edit, const QString& code) {
  // An unchanged code is neither written nor flushed.
  if (edit.text() == code) return;
  edit.setTextAndCaret(code, static_cast<int>(code.size()));
  edit.flush();  // the hidden edit is never left: the code goes into its field now
}

void ClassificationSelectors::SetGrpCD(LevelList& list, DBEdit& edit, store::Cursor& table) {
  const QString shown = list.currentText();
  for (int row = 0; row < table.rowCount(); ++row) {
    // The first row whose title matches wins. If none matches, the edit keeps its old code.
    if (TitleText(table, row) == shown) {
      SetCode(edit, CodeText(table, row));
      return;
    }
  }
}

void ClassificationSelectors::ClearCmb(LevelList& list, DBEdit& edit) {
  list.clearItems();
  list.setEditText({});
  SetCode(edit, {});
}

void ClassificationSelectors::ClearLevelsFrom(int level, int classification) {
  for (int n = level; n <= kLevels; ++n) ClearCmb(*List(n, classification), *CodeEdit(n, classification));
}

void ClassificationSelectors::Level1Change(LevelList& list) {
  const int k = SlotOf(list).classification;
  SetGrpCD(list, *CodeEdit(1, k), LevelTable(1));
  // The empty item of classifications 2 to 5 clears the whole classification.
  ClearLevelsFrom(list.currentText().isEmpty() ? 1 : 2, k);
}

void ClassificationSelectors::SetValueLevel2(LevelList& list, DBEdit& edit) {
  SetGrpCD(list, edit, LevelTable(2));
  // Level 2 has no empty item, so levels 3 and 4 are always cleared.
  ClearLevelsFrom(3, SlotOf(list).classification);
}

void ClassificationSelectors::SetValueLevel3(LevelList& list, DBEdit& edit) {
  SetGrpCD(list, edit, LevelTable(3));
  // An empty level-3 choice clears level 3 itself; otherwise only level 4 is cleared.
  ClearLevelsFrom(list.currentText().isEmpty() ? 3 : 4, SlotOf(list).classification);
}

void ClassificationSelectors::SetValueLevel4(LevelList& list, DBEdit& edit) {
  SetGrpCD(list, edit, LevelTable(4));
  // An empty title may have matched a row in SetGrpCD, so the code is emptied explicitly.
  if (list.currentText().isEmpty()) SetCode(edit, {});
}

void ClassificationSelectors::SetGrpTitle() {
  for (int k = 1; k <= kClassifications; ++k) {
    for (int n = 1; n <= kLevels; ++n) {
      LevelList& list = *List(n, k);
      DBEdit& edit = *CodeEdit(n, k);
      // An empty code leaves the list blank without looking anything up.
      if (edit.text().isEmpty()) {
        list.setEditText({});
      } else {
        SetGrpData(LevelTable(n), edit, list);
      }
    }
  }
}

void ClassificationSelectors::SetGrpData(store::Cursor& filtered, DBEdit& edit, LevelList& list) {
  // The code is read against the whole table: a drop-down of another
  // dossier may have left the list's cursor filtered to its range.
  store::Cursor table(filtered.sharedTable());
  list.clearItems();
  for (int row = 0; row < table.rowCount(); ++row) {
    if (CodeText(table, row) == edit.text()) {
      list.setEditText(TitleText(table, row));
      return;
    }
  }
  // A code the table does not hold has no title to show; the text shown
  // before belongs to another code, maybe another dossier's.
  list.setEditText({});
}

// Only classification 1 is read. Levels 1–3 give all three codes, 1–2 give two, and 1 alone gives
// one. A gap, such as level 1 and level 3 without level 2, or an empty level 1, gives all three
// empty.
LevelCodes ClassificationSelectors::GetLevelCodes() const {
  const auto code = [this](int level) { return CodeEdit(level, 1)->text().toStdString(); };
  const std::string c1 = code(1), c2 = code(2), c3 = code(3);
  if (!c1.empty() && !c2.empty() && !c3.empty()) return {c1, c2, c3};
  if (!c1.empty() && !c2.empty()) return {c1, c2, ""};
  if (!c1.empty() && c2.empty() && c3.empty()) return {c1, "", ""};
  return {};
}

}  // namespace tessaline::pages
