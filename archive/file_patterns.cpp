/*
 * Turns pack arguments into paths. A name without wildcards passes through unchecked. A wildcard
 * name is matched against the regular files of its folder, and the sorted matches are appended,
 * pattern by pattern in the given order.
 */
#include "archive/file_patterns.h"

#include <algorithm>

#include "archive/wildcard.h"

namespace tessaline::archive {
namespace fs = std::filesystem;

std::vector<fs::path> ExpandFilePatterns(const std::string& base_folder, const std::vector<std::string>& patterns) {
  std::vector<fs::path> files;
  for (const std::string& pattern : patterns) {
    fs::path path(pattern);
    // Absolute patterns ignore the base folder, and with no base folder a relative pattern stays
    // relative to the current folder.
    if (path.is_relative() && !base_folder.empty()) path = fs::path(base_folder) / path;
    const std::string name = path.filename().string();
    if (!HasWildcard(name)) {
      files.push_back(path);
      continue;
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::vector<fs::path> matches;
    std::error_code ec;
    // A missing or unreadable folder, or an error partway through, just ends the scan, so that
    // pattern adds fewer files or none.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (it->is_regular_file(type_ec) && WildcardMatch(name, it->path().filename().string()))
        matches.push_back(it->path());
    }
    std::sort(matches.begin(), matches.end());
    files.insert(files.end(), matches.begin(), matches.end());
  }
  return files;
}

}  // namespace tessaline::archive
