// The command line `tessaline`: list, export and import of dossiers for
// batch work, without a window (see cli_commands.h).
#include <iostream>
#include <string>
#include <vector>

#include "apps/tessaline/cli_commands.h"
#include "common/program_home.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return tessaline::cli::Run(arguments, tessaline::ExecutableFolder(argc > 0 ? argv[0] : "tessaline"), std::cout,
                             std::cerr);
}
