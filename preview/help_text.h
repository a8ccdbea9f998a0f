#pragma once
// The help text shipped beside the program as HELP.TXT.

#include <filesystem>
#include <string>
#include <vector>

namespace tessaline {

struct HelpText {
  std::vector<std::string> lines;  // CP932, every "%" made the full-width "％"
  bool complete = false;           // false: the file was missing or could not be read to its end
};

// Reads the file as lines ending at LF, carriage returns dropped; a last line
// without a line break counts. Lines read before a failure are kept.
HelpText LoadHelpText(const std::filesystem::path& path);

}  // namespace tessaline
