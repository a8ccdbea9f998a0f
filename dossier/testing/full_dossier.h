#pragma once
// One dossier filled in every exchanged table, with its seven pictures, for
// the export and import tests and benchmarks.

#include <cstddef>
#include <map>
#include <string>

#include "common/program_folder.h"

namespace tessaline::store::testing {

// The rows each dossier table gets.
const std::map<std::string, int>& FullDossierRowCounts();

// Replaces dossier `number`'s rows in the store files of `folder` by a full
// dossier and writes its seven pictures of `pictureBytes` random bytes each
// into Images/ (slot "S" with the extension ".JPG", the others ".jpg"). The
// dossier has every item a submission file requires.
void WriteFullDossier(const ProgramFolder& folder, int number, std::size_t pictureBytes = 2000);

}  // namespace tessaline::store::testing
