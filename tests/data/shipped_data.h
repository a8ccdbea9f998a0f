#pragma once
// Reading the UTF-8 sources of the shipped data in tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tessaline::testing {

inline std::filesystem::path ShippedDataDir() { return std::filesystem::path(TESSALINE_SOURCE_DIR) / "data"; }

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " cannot be opened";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// Lines without their LF; a final LF ends the last line and adds none.
inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// Every TAB separates two fields, so "a\t" gives {"a", ""}.
inline std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const auto end = text.find(separator);
    fields.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return fields;
    text.remove_prefix(end + 1);
  }
}

// A code table: its header and its rows, each split at TAB.
struct TsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> rawLines;  // without the header, for messages
};

inline TsvTable ReadTsv(const std::filesystem::path& path) {
  TsvTable table;
  const auto lines = SplitLines(ReadWholeFile(path));
  if (lines.empty()) return table;
  table.header = SplitAt(lines.front(), '\t');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    table.rows.push_back(SplitAt(lines[i], '\t'));
    table.rawLines.push_back(lines[i]);
  }
  return table;
}

}  // namespace tessaline::testing
