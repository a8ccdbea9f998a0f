/*
 * Splits the TAB-separated definition lines and their "/"-separated choices, and picks one code's
 * lines from a whole file. Both splits go through one splitter, which also turns each "+" into a
 * blank.
 */
#include "dossier/condition_definitions.h"

#include "common/string_helpers.h"

namespace tessaline {

namespace {

constexpr std::string_view kFullWidthPercent = "\x81\x93";

// Splits at `separator`; a separator at the very end adds no field.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  // An empty text gives no fields at all, not one empty field.
  if (text.empty()) return fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      fields.push_back(ReplaceAll(text.substr(start), "+", " "));
      break;
    }
    fields.push_back(ReplaceAll(text.substr(start, end - start), "+", " "));
    start = end + 1;
    // A separator at the very end stops here, so "a\tb\t" gives two fields, while "a\t\tb" gives
    // three with an empty middle.
    if (start == text.size()) break;
  }
  return fields;
}

}  // namespace

ConditionFields SplitConditionLine(std::string_view line) {
  return SplitFields(ReplaceAll(line, "%", kFullWidthPercent), '\t');
}

std::vector<std::string> SplitConditionChoices(std::string_view field) { return SplitFields(field, '/'); }

std::vector<ConditionFields> ConditionLinesOf(std::string_view fileContent, std::string_view code) {
  std::vector<ConditionFields> lines;
  std::size_t start = 0;
  while (start < fileContent.size()) {
    std::size_t end = fileContent.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = fileContent.size();
    const std::string_view line = fileContent.substr(start, end - start);
    // CR LF, LF and CR all end a line.
    start = end + ((fileContent.substr(end, 2) == "\r\n") ? 2 : 1);
    ConditionFields fields = SplitConditionLine(line);
    if (!fields.empty() && fields.front() == code) lines.push_back(std::move(fields));
  }
  return lines;
}

}  // namespace tessaline
