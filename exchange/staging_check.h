#pragma once
// Whether an extracted archive is a dossier this program can take in.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "store/table.h"

namespace tessaline::exchange {

// The table files of a staging folder, opened by the check.
struct StagedTables {
  // Empty when the folder holds every required table file (names compared
  // without letter case), each readable, together holding exactly one
  // dossier; otherwise the warning for the user: the archive of the older
  // system (it holds "NewTech.nt6") or not our data at all.
  std::string problem;
  // Every exchanged table found, by table name, as read (not yet in the
  // program's layout); only when there is no problem.
  std::map<std::string, std::shared_ptr<store::Table>> tables;
};

StagedTables OpenStagingFolder(const std::filesystem::path& folder);

// The problem of OpenStagingFolder alone.
std::string CheckStagingFolder(const std::filesystem::path& folder);

}  // namespace tessaline::exchange
