#pragma once
// The six construction-condition rows of the summary page, built for the
// level-3 code of classification 1 from the definition file CNSTDEF.TXT.
// Each slot k shows one of five kinds (ticked choices, a number, a range,
// one of two options, a text) and keeps its answer in the row of the view
// NT_TBL_CONST_CONDITION_k.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "common/message_service.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace tessaline {

class DBEdit;
class DBMemo;
class Edit;

namespace store {
class Cursor;
class TDM1;
}  // namespace store

namespace pages {

class EntryPages;
class FieldRules;

// Creates the six slots' panels and controls and lblNoCnst in `area`.
void LayOutConditions(QGroupBox* area, MessageService& messages);

class ConstructionConditions : public QObject, public DossierSteps {
  Q_OBJECT
 public:
  static constexpr int kSlots = 6;
  static constexpr int kChoices = 7;

  ConstructionConditions(EntryPages& pages, store::TDM1& dm, FormState& form, FieldRules& rules,
                         MessageService& messages);
  ~ConstructionConditions() override;

  // Another dossier: the rows are built anew when the summary page is entered.
  void NewDossier() override { builtFor_.reset(); }
  void EditDossier() override { builtFor_.reset(); }
  void SaveDossier() override;
  void UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const override;

  // The summary page was entered (with the level-3 code of classification 1)
  // or left; the rows are rebuilt only for another code.
  void PageControl2Enter(const std::string& level3Code);
  void PageControl2Exit(const std::string& level3Code) { builtFor_ = level3Code; }

  void BuildConditions(const std::string& code);
  void ResetConditionControls();
  void CdsChangeConstMode(store::Cursor& view);
  void PutDataConst(store::Cursor& view, DBEdit& typeEdit);
  void CdsCnstDataChk();
  std::string ChoiceFlags(int slot) const;
  std::string OptionValue(int slot) const;
  // What the save writes into TXT of slot k from its boxes or buttons (kinds
  // M and S); nothing for the kinds whose answer is bound to its field.
  std::optional<std::string> AnswerText(int slot, const std::string& kind) const;
  void CheckBoxChange(QCheckBox& box);
  void RadioButtonChange(QRadioButton& button);
  void ChkTypR(int slot);

  store::Cursor& View(int slot) const;
  DBEdit& TypeEdit(int slot) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class T>
  T& Find(const QString& name) const;
  void Bind();
  void ShowChoices(int slot, const std::vector<std::string>& choices, const std::string& stored);
  void ShowOptions(int slot, const std::vector<std::string>& options, const std::string& stored);
  void ShowUnit(int slot, QLabel& unitLabel, const std::vector<std::string>& fields);
  void SetHidden(DBEdit& edit, const std::string& cp932);

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  FieldRules& rules_;
  MessageService& messages_;
  std::optional<std::string> builtFor_;
  std::vector<QPointer<QObject>> bound_;
  int afterPost_ = 0;
  bool checking_ = false;
};

}  // namespace pages
}  // namespace tessaline
