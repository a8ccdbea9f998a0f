#pragma once
// The dossier steps of the plain fields: the post-code edits filled from
// and joined into their fields, the record counts and the "その他" goal of
// an opened dossier, and their format checks before saving.

#include <optional>
#include <string>

#include <QString>

#include "common/message_service.h"
#include "dossier/check_chain.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"

class QWidget;

namespace tessaline {

namespace store {
class TDM1;
}

namespace pages {

class EntryPages;

class FieldSteps : public DossierSteps {
 public:
  FieldSteps(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages);

  void NewDossier() override;
  void EditDossier() override;
  void SaveDossier() override;
  void UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const override;
  // The format checks of these fields, each at its place of the chain.
  void PutChecks(CheckChain& chain);

 private:
  QString Text(const char* control) const;
  // The post code the two edits of `field` hold when it differs from the field's.
  std::optional<std::string> ChangedPostCode(const char* field, const char* first, const char* second) const;
  void ShowOtherGoal();

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  MessageService& messages_;
};

// An optional sign and at least one digit, nothing else.
bool IsIntegerText(const QString& text);
// "〒123-4567" as its two parts; both empty unless the text has a "〒"
// followed by a "-".
std::pair<QString, QString> SplitPostCode(const QString& stored);
// The stored form of two parts: empty unless both are filled.
QString JoinPostCode(const QString& first, const QString& second);

}  // namespace pages
}  // namespace tessaline
