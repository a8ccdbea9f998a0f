#pragma once
// The five classifications of a dossier, each four levels of drop-down
// lists showing titles, with hidden edits holding the chosen codes in
// NT_TBL_MAIN. A level's list offers the children of the entry chosen
// above it: codes from parent × 100 to parent × 100 + 99.

#include <array>
#include <string>
#include <vector>

#include <QComboBox>

#include "common/message_service.h"
#include "dossier/classification_names.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"
#include "pages/panel_builder.h"

class QGroupBox;

namespace tessaline {

class DBEdit;

namespace store {
class Cursor;
class TDM1;
}  // namespace store

namespace pages {

class EntryPages;
class FieldRules;

// A level list: typing is blocked; its items are built when it drops down.
class LevelList : public QComboBox {
  Q_OBJECT
 public:
  explicit LevelList(QWidget* parent = nullptr);
  void showPopup() override;
  // Empties the items and keeps the text shown.
  void clearItems();
 signals:
  void droppingDown();
};

// Creates the twenty lists and code edits in `area`; the edits are bound later.
void LayOutClassifications(QGroupBox* area, MessageService& messages, std::vector<BoundControl>& bound);

struct LevelCodes {
  std::string code1, code2, code3;  // CP932 digits
  friend bool operator==(const LevelCodes&, const LevelCodes&) = default;
};

class ClassificationSelectors : public QObject, public DossierSteps {
  Q_OBJECT
 public:
  static constexpr int kClassifications = tessaline::kClassifications;
  static constexpr int kLevels = kClassificationLevels;

  ClassificationSelectors(EntryPages& pages, store::TDM1& dm, FormState& form, FieldRules& rules);

  void NewDossier() override;
  void EditDossier() override;

  LevelList* List(int level, int classification) const;
  DBEdit* CodeEdit(int level, int classification) const;

  // Fills a level-1 list (classifications 2 to 5 with an empty first item).
  void Level1DropDown(LevelList& list);
  // Fills a level-2/3/4 list with the children of its parent's code.
  void SetItemLevel2(LevelList& parentList, LevelList& list, DBEdit& edit, DBEdit& parentEdit);
  void SetItemLevel3(LevelList& parentList, LevelList& list, DBEdit& edit, DBEdit& parentEdit);
  void SetItemLevel4(LevelList& parentList, LevelList& list, DBEdit& edit, DBEdit& parentEdit);
  // A choice: stores the code and clears the lower levels of the classification.
  void Level1Change(LevelList& list);
  void SetValueLevel2(LevelList& list, DBEdit& edit);
  void SetValueLevel3(LevelList& list, DBEdit& edit);
  void SetValueLevel4(LevelList& list, DBEdit& edit);

  // Filters `table` to lower <= CD < upper and adds its non-empty titles.
  void AddCmbList(LevelList& list, store::Cursor& table, long long upper, long long lower);
  // The code of the first row titled as the list shows; the edit keeps its
  // text when there is none.
  void SetGrpCD(LevelList& list, DBEdit& edit, store::Cursor& table);
  void ClearCmb(LevelList& list, DBEdit& edit);
  // Shows the titles of the twenty stored codes.
  void SetGrpTitle();
  void SetGrpData(store::Cursor& table, DBEdit& edit, LevelList& list);

  // Levels 1 to 3 of classification 1 as far as they form a path.
  LevelCodes GetLevelCodes() const;

 private:
  struct Slot {
    int level;           // 1 … 4
    int classification;  // 1 … 5
  };
  Slot SlotOf(const QObject& control) const;
  store::Cursor& LevelTable(int level);
  void FillLevel(int level, LevelList& parentList, LevelList& list, DBEdit& parentEdit);
  void ClearLevelsFrom(int level, int classification);
  void SetCode(DBEdit& edit, const QString& code);

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  std::array<std::array<LevelList*, kLevels>, kClassifications> lists_{};
  std::array<std::array<DBEdit*, kLevels>, kClassifications> edits_{};
};

}  // namespace pages
}  // namespace tessaline
