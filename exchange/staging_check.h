#pragma once
// Whether an extracted archive is a dossier this program can import.

#include <filesystem>
#include <string>

namespace tessaline::exchange {

// Empty when `folder` holds every required table file (names compared
// without letter case), each readable, together holding exactly one
// dossier; otherwise the warning for the user: the archive of the older
// system (it holds "NewTech.nt6") or not our data at all.
std::string CheckStagingFolder(const std::filesystem::path& folder);

}  // namespace tessaline::exchange
