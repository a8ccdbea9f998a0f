#pragma once
// File utilities of the store folders: finding table files whatever the
// letter case of their names, listing and replacing folder contents, and
// clearing the read-only permission that copies from media may carry.
// File-system failures inside these loops end them silently; callers check
// the result where it matters.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::store {

// Gives the owner write permission on `path`; errors are ignored.
void MakeWritable(const std::filesystem::path& path);

// `folder` / the name as stored on disk when a file of that name (letter
// case ignored) exists; else the empty path. An exact match is preferred
// when several spellings exist. Changes nothing on the disk.
std::filesystem::path FindFileNamed(const std::filesystem::path& folder, std::string_view name);

// FindFileNamed, the file found made writable.
std::filesystem::path FindExistingFile(const std::filesystem::path& folder, std::string_view name);

// The first file of `folder` whose name matches `pattern` ("*" and "?",
// letter case ignored), made writable; the empty path when none matches.
std::filesystem::path FndFile(const std::filesystem::path& folder, std::string_view pattern);

// Whether `name` matches a pattern of "*" and "?" with letter case ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern);

struct ListOptions {
  bool includeFolders = true;
  bool includeFiles = true;
  bool makeWritable = false;  // clear the read-only permission of each entry
  bool recurse = false;
};

// Every entry of `folder` in the order the file system returns them.
// Sub-folders are listed with a trailing separator.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder, const ListOptions& options);

// Makes `target` hold the listed files: each listed path that is not a
// folder is copied in under its own name, all of them together (each to a
// temporary name, renamed over its file only when every copy is on the
// disk), then every other `*.cds` file of `target` is deleted. A failure
// leaves every file of `target` as it was; a crash leaves each file whole,
// its old bytes or its new ones. Returns false when a copy failed.
bool ReplaceFilesFrom(const std::vector<std::filesystem::path>& files, const std::filesystem::path& target);

// Deletes every file of `folder` (not its sub-folders), clearing the
// read-only permission first; errors, and a missing folder, are ignored.
void DeleteFilesIn(const std::filesystem::path& folder);

// The local time as "yyyymmddhhnnss".
std::string LocalTimeStamp();

}  // namespace tessaline::store
