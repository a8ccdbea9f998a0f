// lzhtool: packs, lists and extracts LHA archives with the archive layer, for
// support and debugging.
//   lzhtool pack ARCHIVE FILES...     add or replace members (bare names, -lh5-)
//   lzhtool list ARCHIVE              members with sizes, method and CRC, data checked
//   lzhtool extract ARCHIVE FOLDER    every file member into FOLDER

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "archive/archive_error.h"
#include "archive/lha_extract.h"
#include "archive/lha_writer.h"
#include "common/cp932_codec.h"

namespace {

int Usage() {
  std::fputs(
      "usage: lzhtool pack ARCHIVE FILES...\n"
      "       lzhtool list ARCHIVE\n"
      "       lzhtool extract ARCHIVE FOLDER\n",
      stderr);
  return 2;
}

int List(const std::string& archive) {
  using tessaline::archive::LhaMember;
  const std::vector<LhaMember> members = tessaline::archive::ListLhaArchive(archive, true);
  std::printf("%10s %10s %-5s %-6s %s\n", "size", "packed", "lvl", "method", "name");
  for (const LhaMember& m : members) {
    std::printf("%10llu %10llu %-5d %-6s %s  crc %04x\n", static_cast<unsigned long long>(m.size),
                static_cast<unsigned long long>(m.compressed_size), m.header_level, m.method.c_str(),
                tessaline::archive::JoinForMessage(m.path).c_str(), m.crc);
  }
  std::printf("%zu member(s), all data checked\n", members.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 3 && args[0] == "pack") {
      const std::vector<std::filesystem::path> files(args.begin() + 2, args.end());
      for (const std::string& name : tessaline::archive::UpdateLhaArchive(args[1], files))
        std::printf("added %s\n", name.c_str());
      return 0;
    }
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "extract") {
      for (const std::string& name : tessaline::archive::ExtractLhaArchive(args[1], args[2]))
        std::printf("extracted %s\n", name.c_str());
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lzhtool: %s\n", e.what());
    return 1;
  }
  return Usage();
}
