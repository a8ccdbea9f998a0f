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

// Whether a file name is one of the dossier's pictures: its registration
// number, a slot letter (A, B, S, T, G, H, I) and an extension, with or
// without the leading "_" of a pending deletion. Letter case is ignored.
bool IsDossierPicture(std::string_view fileName, std::string_view regNo);

// Gives the dossier's pending deletions their names back, after removing
// the pictures chosen into their slots since (they go with the edit given
// up); a file whose name is still taken stays as it is.
void RestorePendingPictures(const std::filesystem::path& images, std::string_view regNo);

// Deletes the dossier's picture files, pending deletions included, and no
// other dossier's (another edition's number may contain this one).
void DeleteDossierPictures(const std::filesystem::path& images, std::string_view regNo);

}  // namespace tessaline
