#pragma once
// The picture files of the dossiers in Images/. A picture cleared during an
// edit keeps its file under "_" + its name until the dossier is saved (the
// file is deleted) or the edit is discarded (the file gets its name back).
// Each loop ends silently at the first file it cannot delete or rename.

#include <filesystem>
#include <string_view>

namespace tessaline {

// Deletes every pending deletion ("_*.*") of every dossier.
void DeletePendingPictures(const std::filesystem::path& images);

// Gives the dossier's pending deletions ("_" + regNo + "*.*") their names
// back; a file whose restored name exists already stays as it is.
void RestorePendingPictures(const std::filesystem::path& images, std::string_view regNo);

// Deletes every file whose name holds the registration number ("*" + regNo
// + "*.*"), pending deletions included.
void DeleteDossierPictures(const std::filesystem::path& images, std::string_view regNo);

}  // namespace tessaline
