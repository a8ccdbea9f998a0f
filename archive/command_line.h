#pragma once
// Reading an archiver command line back into its parts, the way the
// built-in libraries receive it: the command, switches ("-..." items, quoted
// or not), and the other items, quoted or not, in order.

#include <optional>
#include <string>
#include <vector>

namespace tessaline::archive {

struct ParsedCommandLine {
  std::string command;
  std::vector<std::string> switches;
  std::vector<std::string> items;
};

// Nothing when a quote is left open or the line is empty.
std::optional<ParsedCommandLine> ParseCommandLine(const std::string& line);

// A folder item ends in the path separator.
bool IsFolderItem(const std::string& item);

}  // namespace tessaline::archive
