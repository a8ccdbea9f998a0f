#pragma once
// The files a pack command names: paths, or patterns with '*' and '?' in
// their last part, relative to a base folder when one is given.

#include <filesystem>
#include <string>
#include <vector>

namespace tessaline::archive {

// Regular files only, each pattern's matches in name order. A plain path
// that does not exist is reported by the packer when it reads the file.
std::vector<std::filesystem::path> ExpandFilePatterns(const std::string& base_folder,
                                                      const std::vector<std::string>& patterns);

}  // namespace tessaline::archive
