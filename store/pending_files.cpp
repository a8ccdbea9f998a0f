#include "store/pending_files.h"

#include <exception>
#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/platform.h"
#include "common/string_helpers.h"
#include "store/store_files.h"
#include "store/table_file_rows.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMergedSuffix = ".install";

bool NamesDossierTable(const std::string& fileName) {
  std::string upper = fileName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("_TBL_") != std::string::npos;
}

fs::path MergedFileFor(const fs::path& target) { return target.string() + std::string(kMergedSuffix); }

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The merged file replaces the table file; the contacts get their order numbers.
bool PutInPlace(const fs::path& merged, const fs::path& target) {
  std::error_code ec;
  platform::CommitFile(merged, target, ec);
  if (ec) return false;
  try {
    RenumberContacts(target);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

void FinishInterruptedInstalls(const fs::path& store) {
  for (const fs::path& merged : ListFolder(store, {.includeFolders = false})) {
    const std::string name = merged.filename().string();
    if (name.size() <= kMergedSuffix.size() ||
        !EqualsIgnoringCase(name.substr(name.size() - kMergedSuffix.size()), kMergedSuffix))
      continue;
    const std::string targetName = name.substr(0, name.size() - kMergedSuffix.size());
    if (!FindExistingFile(store, "_" + targetName).empty()) {
      RemoveQuietly(merged);  // the pending file is still there: the merge is redone
      continue;
    }
    fs::path target = FindExistingFile(store, targetName);
    if (target.empty()) target = store / targetName;
    PutInPlace(merged, target);
  }
}

bool InstallPendingFile(const fs::path& store, const fs::path& pending, const fs::path& templates) {
  const std::string targetName = pending.filename().string().substr(1);
  const fs::path target = FindExistingFile(store, targetName);
  if (target.empty()) return false;  // nothing to replace: the pending file waits
  std::error_code ec;
  if (!NamesDossierTable(targetName)) {
    platform::CommitFile(pending, target, ec);  // a code table is simply replaced
    return !ec;
  }
  const fs::path merged = MergedFileFor(target);
  // The merged file starts as a copy of the pending one, made under a new
  // temporary name and renamed: no file of the store is written in place.
  try {
    WriteFileAtomically(merged, ReadWholeFile(pending));
  } catch (const FileError&) {
    RemoveQuietly(merged);
    return false;
  }
  if (!CopyRowsByPosition(target, merged, RowCopyBackup{templates})) {
    RemoveQuietly(merged);
    return false;
  }
  // From here the merged file is complete (on the disk, before the pending
  // file goes): once the pending file is gone, an interrupted start only has
  // to finish the rename.
  platform::FlushFileContents(merged, ec);
  if (!ec) fs::remove(pending, ec);
  if (ec) {
    RemoveQuietly(merged);
    return false;
  }
  return PutInPlace(merged, target);
}

}  // namespace tessaline::store
