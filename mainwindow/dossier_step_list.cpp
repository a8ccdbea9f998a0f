/*
 * Runs each of the lifecycle's points over every registered DossierSteps, in the order they were
 * added. UnwrittenTexts collects the entries of every set into one vector.
 */
#include "mainwindow/dossier_step_list.h"

#include <algorithm>

#include "dossier/dossier_rows.h"

namespace tessaline {

// std::erase removes every entry with this address, so a set added twice is removed completely.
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

std::vector<store::UnwrittenText> DossierStepList::UnwrittenTexts() const {
  std::vector<store::UnwrittenText> texts;
  for (const DossierSteps* steps : steps_) steps->UnwrittenTexts(texts);
  return texts;
}

bool DossierStepList::CheckDossier() {
  // std::all_of stops at the first false; with no sets registered it returns true.
  return std::all_of(steps_.begin(), steps_.end(), [](DossierSteps* steps) { return steps->CheckDossier(); });
}

}  // namespace tessaline
