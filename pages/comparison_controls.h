#pragma once
// The comparison page's own controls around the conventional technology:
// the cost and process directions (not clickable) with their change values
// (Label119, Label217), the button to the basis of the effect (btnCmp), the
// small chart of totals and durations, the cost type (lblCOST_TYPE,
// btnCostType) and its cycle costs (GroupBox5); with the enabling rule of
// the conventional name, the free aspects' ratings, and their dossier
// steps. The dialogs behind the buttons belong to the main form; it calls
// the Show… members with what they computed.

#include <QObject>
#include <QPointer>
#include <QString>

#include "pages/dossier_steps.h"

namespace tessaline {

class DBEdit;

namespace store {
class TDM1;
}

namespace pages {

class EntryPages;
class FieldRules;
class PanelBuilder;

// Lays out the direction groups, the change values, btnCmp and the chart.
void LayOutComparison(PanelBuilder& b);
// Lays out the cost type's text and button and the cycle-cost group.
void LayOutCostType(PanelBuilder& b);

class ComparisonControls : public QObject, public DossierSteps {
  Q_OBJECT
 public:
  ComparisonControls(EntryPages& pages, store::TDM1& dm, FieldRules& rules);
  ~ComparisonControls() override;

  void NewDossier() override;
  void EditDossier() override;
  // The directions and rates of NT_TBL_DETAIL from the comparison row.
  void SaveDossier() override;

  // The enabling rule of the conventional name.
  void COMPARE_TECH_TITLEChange();
  // Each free aspect's rating is open only with a title.
  void JudgeOtherRadioCondition();
  // RATE_COSTChange, RATE_PROCESSChange: the change value and the direction.
  void ShowCostRate(const QString& rate);
  void ShowProcessRate(const QString& rate);
  // The cost type's text and the cycle-cost group for a code.
  void ShowCostType(const QString& code);
  void ShowFigures(double newCost, double oldCost, double newDays, double oldDays);

 private:
  QWidget* Control(const char* name) const;
  bool Named() const;
  void ShowRate(const QString& rate, const char* label, const char* group);

  EntryPages& pages_;
  store::TDM1& dm_;
  FieldRules& rules_;
  // Guarded: the page may delete its controls before these controls go.
  std::vector<QPointer<DBEdit>> cycleCosts_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace pages
}  // namespace tessaline
