#pragma once
// What a recovery file becomes at the next start: the same dossier again,
// or a new one when the stored dossier is gone or was changed since by
// another program (an import, the command line), so that recovering never
// overwrites what someone else stored.

#include <filesystem>
#include <string_view>

#include "dossier/recovery_file.h"

namespace tessaline::store {

enum class RecoveryTarget { kSameDossier, kNewDossier };

RecoveryTarget TargetOf(TDM1& data, const RecoveryState& state);

// Gives the recovered rows of a dossier renumbered to `regNo` their own
// copies of the pictures their slots name (IMAGES_FILE), so that the new
// dossier never shares a picture file with another one. A picture whose
// file is gone keeps its name; the check before saving then reports it.
void CopyPicturesToNumber(const std::filesystem::path& images, DossierRows& rows, std::string_view regNo);

}  // namespace tessaline::store
