/*
 * Reads HELP.TXT into lines; each line loses its carriage returns and has every "%" replaced by
 * the full-width percent.
 */
#include "preview/help_text.h"

#include <fstream>

#include "common/string_helpers.h"

namespace tessaline {
namespace {

constexpr std::string_view kFullWidthPercent = "\x81\x93";  // ％

std::string HelpLine(std::string line) {
  std::erase(line, '\r');
  return ReplaceAll(line, "%", kFullWidthPercent);
}

}  // namespace

HelpText LoadHelpText(const std::filesystem::path& path) {
  HelpText help;
  std::ifstream in(path, std::ios::binary);
  if (!in) return help;
  std::string line;
  while (std::getline(in, line)) help.lines.push_back(HelpLine(std::move(line)));
  // Complete only when reading stopped at end of file without a stream error, so a missing or
  // half-read file returns false.
  help.complete = in.eof() && !in.bad();
  return help;
}

}  // namespace tessaline
