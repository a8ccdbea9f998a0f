// The import of a submission archive as far as a hostile archive gets before
// anything is stored: the archive staged into Temp/ by the archive layer,
// then the staging check, the edition and the data version of what was
// staged. None may crash; a refusal or a failure (an exception the import
// reports) is a fine outcome. Staging may write nothing outside Temp/ and
// no link inside it.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/message_service.h"
#include "common/program_folder.h"
#include "exchange/import_dossier.h"
#include "exchange/staging_check.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"
#include "store/manage_version.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Staging only tells the user why it refused; every question is declined.
class DecliningMessages : public tessaline::MessageService {
 public:
  tessaline::MessageButton Show(const tessaline::Message&) override { return tessaline::kNo; }
};

// A program folder of its own, removed again when the process ends.
const tessaline::ProgramFolder& Folder() {
  static const tessaline::ProgramFolder folder = [] {
    const fs::path root = tessaline::fuzz::ScratchFolder("fuzz-import-staging");
    fs::create_directories(root / "Temp");
    return tessaline::ProgramFolder(root);
  }();
  return folder;
}

// The checks the import runs on a staged archive before it asks anything.
void CheckStaged(const fs::path& temp) {
  if (!tessaline::exchange::CheckStagingFolder(temp).empty()) return;
  const std::string edition = tessaline::store::EditionOf(temp);
  Check(edition == "kw" || edition == "ks");
  tessaline::store::IsCurrentVersion(temp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessaline::ProgramFolder& folder = Folder();
  const fs::path archive = folder.Root() / "in.lzh";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DecliningMessages messages;
  try {
    if (tessaline::exchange::StageArchive(folder, archive, messages)) CheckStaged(folder.Temp());
  } catch (const std::exception&) {
    // Reported to the user by the import as a failure.
  }
  for (const auto& entry : fs::directory_iterator(folder.Root()))
    Check(entry.path() == archive || entry.path() == folder.Temp());
  for (const auto& entry : fs::recursive_directory_iterator(folder.Temp())) Check(!entry.is_symlink());
  for (const auto& entry : fs::directory_iterator(folder.Temp())) fs::remove_all(entry.path());
  return 0;
}
