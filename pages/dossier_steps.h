#pragma once
// The steps of the dossier lifecycle (new, edit, save, checks) that belong
// to controls of the entry pages rather than to the tables. The lifecycle
// calls every registered set of steps at its fixed points, in registration
// order; each group of controls (fields, classification, conditions, text
// tables, pictures, patents, comparison …) registers its own.

#include <vector>

namespace tessaline {

namespace store {
struct UnwrittenText;
}

class DossierSteps {
 public:
  virtual ~DossierSteps() = default;

  // A new dossier was started: clear or preset the controls not bound to a field.
  virtual void NewDossier() {}
  // A stored dossier was opened: fill those controls from the stored values.
  virtual void EditDossier() {}
  // Before the dossier's rows are posted: write those controls back into their fields.
  virtual void SaveDossier() {}
  // The checks run before saving; false after showing the first failure's
  // message and sending the user to the field.
  virtual bool CheckDossier() { return true; }
  // What those controls hold that SaveDossier would write, as it stands,
  // writing nothing (the recovery snapshot takes it while the user types).
  virtual void UnwrittenTexts(std::vector<store::UnwrittenText>& /*texts*/) const {}
};

}  // namespace tessaline
