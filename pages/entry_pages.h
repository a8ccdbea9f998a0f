#pragma once
// The controls of the four entry pages (name and classification, summary,
// comparison, records), laid out on the panels of the main form. Built with
// the form, before any table is open; bound to the data module's cursors
// and given their editing rules by Bind(). The main form keeps it as a
// child named "EntryPages".

#include <array>
#include <memory>
#include <vector>

#include <QObject>

#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"
#include "pages/panel_builder.h"

class QWidget;

namespace tessaline {

namespace store {
class TDM1;
}

namespace pages {

class ClassificationSelectors;
class ComparisonControls;
class ConstructionConditions;
class FieldRules;
class FieldSteps;
class PatentGroups;
class PictureSlots;
class SaveChecks;
class ShownControls;
class TextTables;

class EntryPages : public QObject {
  Q_OBJECT
 public:
  EntryPages(std::array<QWidget*, 4> panels, MessageService& messages, QObject* parent);
  ~EntryPages() override;

  // Binds every data control to its cursor and attaches the field rules.
  void Bind(store::TDM1& dm, FormState& form, FileDialogService& dialogs);
  // Lets go of every cursor (before the data module closes).
  void Unbind();
  // The dossier steps of these fields (post codes, record counts, the
  // "その他" goal, the format checks); valid after Bind().
  DossierSteps& Steps();
  // Every dossier step of the pages, the check chain last; valid after Bind().
  std::vector<DossierSteps*> AllSteps();
  // The check chain before saving; valid after Bind().
  SaveChecks& Checks() { return *checks_; }
  PictureSlots& Pictures() { return *pictures_; }
  FieldRules& Rules() { return *rules_; }
  ClassificationSelectors& Selectors() { return *selectors_; }
  TextTables& Tables() { return *tables_; }
  ConstructionConditions& Conditions() { return *conditions_; }
  // What the controls show, read by the checks: the pages' controls, and
  // those of any window added with AddShownRoot.
  const ShownControls& Shown() const { return *shown_; }
  void AddShownRoot(QWidget* root);
  // Null unless bound.
  ComparisonControls* Comparison() { return comparison_.get(); }
  // The summary page was shown or left: the conditions follow the
  // level-3 classification.
  void SummaryPageEntered();
  void SummaryPageLeft();

  QWidget* Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
  // The panel of the entry page of that name (TbsPattern1 …), else the
  // control of that name.
  QWidget* Page(const QString& name) const;
  // The control of that name on any page; null when there is none.
  QWidget* Control(const QString& name) const;
  template <class T>
  T* ControlAs(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }

 private:
  void AttachRules(QWidget& control, store::TDM1& dm);

  std::array<QWidget*, 4> panels_;
  MessageService& messages_;
  std::vector<BoundControl> bound_;
  std::unique_ptr<FieldRules> rules_;
  std::vector<QMetaObject::Connection> ruleConnections_;
  std::unique_ptr<FieldSteps> steps_;
  std::unique_ptr<PictureSlots> pictures_;
  std::unique_ptr<PatentGroups> patents_;
  std::unique_ptr<SaveChecks> checks_;
  std::unique_ptr<ShownControls> shown_;
  std::unique_ptr<ClassificationSelectors> selectors_;
  std::unique_ptr<TextTables> tables_;
  std::unique_ptr<ConstructionConditions> conditions_;
  std::unique_ptr<ComparisonControls> comparison_;
};

}  // namespace pages
}  // namespace tessaline
