/*
 * Splits a command line back into tokens, with double quotes grouping text and no escapes. Every
 * token after the first is then sorted by a leading dash into a switch or an item, keeping order.
 */
#include "archive/command_line.h"

#include "archive/cmd_opt.h"

namespace tessaline::archive {

std::optional<ParsedCommandLine> ParseCommandLine(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] == ' ') {
      ++pos;
      continue;
    }
    std::string token;
    if (line[pos] == '"') {
      // The token runs to the next quote and is taken whole, so '"-xa b"' yields the single switch
      // "-xa b".
      const std::size_t end = line.find('"', pos + 1);
      if (end == std::string::npos) return std::nullopt;
      token = line.substr(pos + 1, end - pos - 1);
      pos = end + 1;
    } else {
      const std::size_t end = line.find(' ', pos);
      token = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? line.size() : end;
    }
    tokens.push_back(token);
  }
  if (tokens.empty()) return std::nullopt;
  ParsedCommandLine parsed;
  parsed.command = tokens.front();
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    // A lone "-" is too short to be a switch and becomes an item, while an empty quoted token ""
    // is dropped.
    if (tokens[i].size() > 1 && tokens[i][0] == '-')
      parsed.switches.push_back(tokens[i]);
    else if (!tokens[i].empty())
      parsed.items.push_back(tokens[i]);
  }
  return parsed;
}

bool IsFolderItem(const std::string& item) { return !item.empty() && item.back() == kPathSeparator; }

}  // namespace tessaline::archive
