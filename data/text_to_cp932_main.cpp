// Build tool: converts one UTF-8 text source into the CP932 file that ships
// beside the program. Usage: text_to_cp932 <source> <target>
// A character without a CP932 form fails the build, naming file and line; the
// target is then left as it was.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "common/platform.h"
#include "data/shipped_text.h"

namespace {

std::string CodePointText(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

bool ReadWhole(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = std::move(bytes).str();
  return !in.bad();
}

// Written beside the target and renamed over it, so a failed write never
// leaves a half file that the build would take as up to date.
bool WriteWhole(const std::filesystem::path& target, const std::string& bytes) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  tessaline::platform::RenameOver(temporary, target, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: text_to_cp932 <UTF-8 source> <CP932 target>\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path target = argv[2];

  std::string text;
  if (!ReadWhole(source, text)) {
    std::cerr << source.string() << ": cannot be read\n";
    return 1;
  }
  const tessaline::ShippedText converted = tessaline::ConvertToShippedText(text);
  if (!converted.ok()) {
    for (const auto& bad : converted.unmappable) {
      std::cerr << source.string() << ":" << bad.line << ": error: ";
      if (bad.character == U'\uFFFD') {
        std::cerr << "not valid UTF-8 (or holds U+FFFD)\n";
      } else {
        std::cerr << "character " << CodePointText(bad.character) << " has no CP932 form\n";
      }
    }
    return 1;
  }
  if (!WriteWhole(target, converted.cp932)) {
    std::cerr << target.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}
