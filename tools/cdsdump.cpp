// cdsdump: shows a table file's fields and rows, or copies it through the
// store's reader and writer.
//
//   cdsdump FILE                 field list, properties and rows, readable
//   cdsdump --format tsv FILE    field names, then one TAB-separated line per row
//   cdsdump --copy IN OUT        read IN, write it again as OUT
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "cds/cds_dump.h"
#include "cds/cds_file.h"

namespace {

int Usage() {
  std::fputs("usage: cdsdump FILE\n       cdsdump --format tsv FILE\n       cdsdump --copy IN OUT\n", stderr);
  return 2;
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  using namespace tessaline::store;
  try {
    if (argc == 2 && std::string_view(argv[1]).substr(0, 1) != "-") {
      Print(DumpReadable(ReadCdsFile(argv[1])));
    } else if (argc == 4 && std::string_view(argv[1]) == "--format" && std::string_view(argv[2]) == "tsv") {
      Print(DumpTsv(ReadCdsFile(argv[3])));
    } else if (argc == 4 && std::string_view(argv[1]) == "--copy") {
      WriteCdsFile(argv[3], ReadCdsFile(argv[2]));
    } else {
      return Usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cdsdump: %s\n", e.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
