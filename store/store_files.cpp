/*
 * Locates, lists, replaces and deletes files in store folders, matching names without regard to
 * letter case. Lookups prefer an exact name and otherwise take the first match in directory order.
 * ReplaceFilesFrom writes all copies through WriteFilesTogether before removing leftover .cds
 * files, and MakeWritable runs on what is returned or about to be removed.
 */
#include "store/store_files.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "common/atomic_file.h"
#include "common/platform.h"
#include "common/string_helpers.h"
#include "store/file_batch.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IsFolderEntry(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void ListInto(const fs::path& folder, const ListOptions& options, std::vector<fs::path>& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (const fs::directory_entry& entry : it) {
    // A folder is made writable before its contents are listed.
    if (options.makeWritable) MakeWritable(entry.path());
    const bool isFolder = IsFolderEntry(entry.path());
    if (isFolder ? options.includeFolders : options.includeFiles)
      out.push_back(isFolder ? entry.path() / "" : entry.path());
    // Recursion does not depend on includeFolders, so files of sub-folders are listed even when
    // the folders themselves are not.
    if (isFolder && options.recurse) ListInto(entry.path(), options, out);
  }
}

}  // namespace

void MakeWritable(const fs::path& path) {
  std::error_code ignored;
  platform::MakeOwnerWritable(path, ignored);
}

fs::path FindFileNamed(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  if (fs::is_regular_file(folder / name, ec)) return folder / name;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  for (const fs::directory_entry& entry : it) {
    const std::string stored = entry.path().filename().string();
    if (EqualsIgnoringCase(stored, name) && entry.is_regular_file(ec)) return entry.path();
  }
  return {};
}

fs::path FindExistingFile(const fs::path& folder, std::string_view name) {
  const fs::path found = FindFileNamed(folder, name);
  if (!found.empty()) MakeWritable(found);
  return found;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  // '*' tries every split of the rest of the name, shortest first: "a.cds" against "*.cds" fails
  // at skip 0 and matches at skip 1.
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (MatchesPattern(name.substr(skip), pattern.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  // '?' takes exactly one character, so it never matches an empty name.
  if (pattern.front() != '?' && Upper(pattern.front()) != Upper(name.front())) return false;
  return MatchesPattern(name.substr(1), pattern.substr(1));
}

fs::path FndFile(const fs::path& folder, std::string_view pattern) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_regular_file(ec)) continue;
    if (!MatchesPattern(entry.path().filename().string(), pattern)) continue;
    MakeWritable(entry.path());
    return entry.path();
  }
  return {};
}

std::vector<fs::path> ListFolder(const fs::path& folder, const ListOptions& options) {
  std::vector<fs::path> out;
  ListInto(folder, options, out);
  return out;
}

bool ReplaceFilesFrom(const std::vector<fs::path>& files, const fs::path& target) {
  std::vector<FileContents> copies;
  std::vector<std::string> kept;
  for (const fs::path& file : files) {
    // Paths with a trailing separator, as ListFolder gives folders, have no filename and are
    // skipped like folders.
    if (!file.has_filename() || IsFolderEntry(file)) continue;
    // Each copy keeps the source's file name in target; its bytes come from a callable that reads
    // the source file.
    copies.push_back({target / file.filename(), {}, [file] { return ReadWholeFile(file); }});
    kept.push_back(file.filename().string());
  }
  // Every copy goes to a temporary name first and replaces its file only
  // when all are on the disk: a copy that fails or is cut short never
  // leaves a torn file in `target`.
  try {
    WriteFilesTogether(copies);
  } catch (const FileError&) {
    return false;
  }
  std::error_code ec;
  fs::directory_iterator it(target, ec);
  if (ec) return false;
  std::vector<fs::path> stale;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || !MatchesPattern(name, "*.cds")) continue;
    // Names are compared exactly against the copied ones; a .cds file not among them is deleted.
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) stale.push_back(entry.path());
  }
  for (const fs::path& file : stale) {
    MakeWritable(file);
    // Deleting stops at the first failure and leaves the rest; the function still returns true,
    // since the copies are complete.
    if (!fs::remove(file, ec)) break;
  }
  if (!stale.empty()) platform::FlushFolder(target, ec);
  return true;
}

void DeleteFilesIn(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  std::vector<fs::path> files;
  // Paths are gathered first so nothing is removed while the folder is being iterated.
  for (const fs::directory_entry& entry : it)
    if (!entry.is_directory(ec)) files.push_back(entry.path());
  for (const fs::path& file : files) {
    MakeWritable(file);
    fs::remove(file, ec);
  }
}

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Fourteen digits and the terminator fit in 16 bytes.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

}  // namespace tessaline::store
