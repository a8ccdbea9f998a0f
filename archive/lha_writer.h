#pragma once
// Writes LHA archives: level-2 headers with CP932 names and the code-page
// extended header (932), -lh5- data, or -lh0- for members that do not shrink.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "archive/lh5_encoder.h"

namespace tessaline::archive {

struct LhaPackItem {
  std::string name_cp932;  // bare name, no folder
  std::span<const std::uint8_t> data;
  std::uint32_t unix_time = 0;
};

// One member: its header followed by its data.
std::vector<std::uint8_t> LhaMemberBytes(const LhaPackItem& item, const Lh5Settings& settings = {});

// Adds the files to the archive under their bare names, creating it when it
// does not exist. A member of the same name (letter case ignored) is
// replaced; the other members are kept byte for byte. The archive is written
// to a temporary file and renamed over the old one. Returns the names added.
std::vector<std::string> UpdateLhaArchive(const std::filesystem::path& archive,
                                          const std::vector<std::filesystem::path>& files,
                                          const Lh5Settings& settings = {});

// Removes the members whose bare names match one of the patterns; returns
// their names.
std::vector<std::string> DeleteFromLhaArchive(const std::filesystem::path& archive,
                                              const std::vector<std::string>& patterns);

}  // namespace tessaline::archive
