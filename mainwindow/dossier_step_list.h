#pragma once
// The one place where the lifecycle reaches the controls of the entry pages:
// every group of controls registers its DossierSteps here, and the
// lifecycle runs them all, in registration order, at its fixed points.

#include <vector>

#include "pages/dossier_steps.h"

namespace tessaline {

class DossierStepList {
 public:
  // The steps must outlive the list (or be removed first).
  void Add(DossierSteps& steps) { steps_.push_back(&steps); }
  void Remove(const DossierSteps& steps);

  void NewDossier();
  void EditDossier();
  void SaveDossier();
  // Stops at the first set whose checks fail.
  bool CheckDossier();
  std::vector<store::UnwrittenText> UnwrittenTexts() const;

 private:
  std::vector<DossierSteps*> steps_;
};

}  // namespace tessaline
