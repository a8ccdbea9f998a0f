// The command line `tessaline`: list, export and import of dossiers for
// batch work, without a window (see cli_commands.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "apps/tessaline/cli_commands.h"

namespace {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tessaline::cli::Run(arguments, ExecutableFolder(argc > 0 ? argv[0] : "tessaline"), std::cout, std::cerr);
}
