#include "mainwindow/dossier_step_list.h"

#include <algorithm>

namespace tessaline {

void DossierStepList::Remove(const DossierSteps& steps) { std::erase(steps_, &steps); }

void DossierStepList::NewDossier() {
  for (DossierSteps* steps : steps_) steps->NewDossier();
}

void DossierStepList::EditDossier() {
  for (DossierSteps* steps : steps_) steps->EditDossier();
}

void DossierStepList::SaveDossier() {
  for (DossierSteps* steps : steps_) steps->SaveDossier();
}

bool DossierStepList::CheckDossier() {
  return std::all_of(steps_.begin(), steps_.end(), [](DossierSteps* steps) { return steps->CheckDossier(); });
}

}  // namespace tessaline
