#pragma once
// ZIP, TAR, gzip-compressed TAR and CAB through libarchive, under the same
// rules as our LHA extraction: bare names only, links and names that climb
// out refused, limits on members and total size, nothing left behind on failure.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archiver_library.h"
#include "archive/staged_extraction.h"

namespace tessaline::archive {

std::vector<std::string> ExtractWithLibarchive(const std::filesystem::path& archive,
                                               const std::filesystem::path& target,
                                               const std::vector<std::string>& patterns = {},
                                               const ExtractLimits& limits = {});

// Nothing when libarchive does not recognise the file.
std::optional<std::vector<IndividualInfo>> ListWithLibarchive(const std::filesystem::path& archive);

enum class WriteFormat { kZip, kTar, kTarGzip };

// Writes a new archive of the files under their bare names (written to a
// temporary file first, then renamed over `archive`).
void PackWithLibarchive(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files,
                        WriteFormat format);

}  // namespace tessaline::archive
