#include "exchange/archive_extraction.h"

#include <system_error>

#include "archive/archiver_error.h"
#include "archive/archivers.h"
#include "archive/lha_extract.h"
#include "exchange/exchange_messages.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

// Whether the file opens as an LHA archive at all.
bool IsLhaArchive(const fs::path& file) {
  archive::TLha32 lha;
  const archive::ArchiveHandle handle = lha.OpenArchive(nullptr, file.string(), 0);
  if (handle == 0) return false;
  lha.CloseArchive(handle);
  return true;
}

}  // namespace

std::optional<ExtractionRefusal> ExtractSubmissionArchive(const fs::path& archive, const fs::path& folder,
                                                          std::vector<std::string>* members) {
  std::error_code error;
  if (!fs::is_regular_file(archive, error)) return ExtractionRefusal{MessageIcon::Warning, message::kNotOurData};
  // The extraction itself, not the archiver's command interface: its reason
  // travels with the exception, so archives can be extracted side by side.
  try {
    std::vector<std::string> written = archive::ExtractLhaArchive(archive, folder);
    if (members != nullptr) *members = std::move(written);
  } catch (const archive::EArchiver& refused) {
    // Asked only now, so that a sound archive is read once.
    if (!IsLhaArchive(archive)) return ExtractionRefusal{MessageIcon::Warning, message::kNotOurData};
    const std::string reason = refused.what();
    return ExtractionRefusal{MessageIcon::Error, reason.empty() ? message::kNotOurData : reason};
  }
  return std::nullopt;
}

}  // namespace tessaline::exchange
