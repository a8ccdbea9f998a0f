#pragma once
// The utility-model and patent option groups of the records page: buttons
// not bound to fields, each storing the code its name gives ("Rb" + field,
// "_Y"/"_N" for yes and no, the patent's number k at the end, a status
// button its code), the controls a choice enables, the opening of a stored
// dossier and the defaults of a new one.

#include <initializer_list>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "pages/dossier_steps.h"
#include "pages/form_state.h"

class QRadioButton;

namespace tessaline {

namespace store {
class Cursor;
class TDM1;
}  // namespace store

namespace pages {

class EntryPages;
class PanelBuilder;

inline constexpr int kPatentCount = 5;

// The utility-model groups and its number edit.
void LayOutUtilityModel(PanelBuilder& builder);
// The groups of patent k (1 … 5) on its sub-page, under its number memo.
void LayOutPatentGroups(PanelBuilder& builder, int k);

class PatentGroups : public QObject, public DossierSteps {
 public:
  PatentGroups(EntryPages& pages, store::TDM1& dm, FormState& form);
  ~PatentGroups() override;

  void NewDossier() override;
  void EditDossier() override;

  void GetRbValue(const QRadioButton& button, const char* field);
  void GetRbValue_I(const QRadioButton& button, const char* field);
  void GetRbValue_P(const QRadioButton& button, const char* stem);
  void RbCertify_Idea_StatClick(const QRadioButton& button);
  // CERTIFY_PATENT_NO1Change … CERTIFY_PATENT_NO5Change.
  void CertifyPatentNoChange(int k);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRadioButton* Button(const QString& name) const;
  // Runs the button's storing handler (mouse down or arrow key up).
  void Store(const QRadioButton& button);
  void SelectStatus(int code);
  void ShowIdeaLicences(bool enabled);
  void ShowYesNo(const QString& stem, bool yes);
  // Shows none of the buttons chosen.
  void Unselect(std::initializer_list<QString> names);
  void IntoEdit(store::Cursor& cursor);

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  std::vector<QPointer<QRadioButton>> buttons_;  // may go before the groups
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace pages
}  // namespace tessaline
