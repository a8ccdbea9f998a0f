#pragma once
// The first step of taking in a submission archive: its members extracted
// into a staging folder of the caller's, under their bare names, through the
// archive layer's safe extraction (nothing outside the folder is written).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_service.h"

namespace tessaline::exchange {

// Why an archive was not extracted, for the user (UTF-8).
struct ExtractionRefusal {
  MessageIcon icon = MessageIcon::Warning;
  std::string text;
};

// Nothing when every member of `archive` was extracted into `folder` (their
// names in `members` when given); otherwise why not: no LHA archive at all
// is "not our data", one the archive layer refuses (damaged, hostile, too
// large) gets the archive layer's reason. Throws on other file-system
// failures.
std::optional<ExtractionRefusal> ExtractSubmissionArchive(const std::filesystem::path& archive,
                                                          const std::filesystem::path& folder,
                                                          std::vector<std::string>* members = nullptr);

}  // namespace tessaline::exchange
