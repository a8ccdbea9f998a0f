#pragma once
// The check chain before every save, run as one of the dossier steps: the
// first failure is shown as an error box and the user is taken to its field.
// Every group of controls puts its named checks into Chain().

#include "common/message_service.h"
#include "dossier/check_chain.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"

namespace tessaline::pages {

class EntryPages;

class SaveChecks : public DossierSteps {
 public:
  SaveChecks(EntryPages& pages, FormState& form, MessageService& messages);

  CheckChain& Chain() { return chain_; }
  const CheckChain& Chain() const { return chain_; }

  bool CheckDossier() override;
  // Shows the failure's message and sends the user to its field.
  void Show(const CheckFailure& failure);

 private:
  EntryPages& pages_;
  FormState& form_;
  MessageService& messages_;
  CheckChain chain_;
};

}  // namespace tessaline::pages
