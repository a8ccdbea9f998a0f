#pragma once
// Safe extraction and listing of LHA archives: members go straight into the
// target folder under their bare names, or not at all.

#include <filesystem>
#include <string>
#include <vector>

#include "archive/lha_reader.h"
#include "archive/staged_extraction.h"

namespace tessaline::archive {

// Extracts the file members whose bare names match one of `patterns` (every
// file member when the list is empty). Throws ArchiveError, leaving the
// target as it was, when the archive is damaged, refused or too large.
// Returns the names written.
std::vector<std::string> ExtractLhaArchive(const std::filesystem::path& archive, const std::filesystem::path& target,
                                           const std::vector<std::string>& patterns = {},
                                           const ExtractLimits& limits = {});

// Every member as stored, with each member's data checked when `verify`.
std::vector<LhaMember> ListLhaArchive(const std::filesystem::path& archive, bool verify = false);

}  // namespace tessaline::archive
