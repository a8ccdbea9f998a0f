#pragma once
// The command line `tessaline`: batch work on a program folder with the same
// core as the data-entry program. Every command is one entry of the command
// table (name, arguments, whether it writes, what it does).

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace tessaline::cli {

// Exit statuses, as the converter's.
enum Exit : int {
  kSuccess = 0,
  kReportedError = 1,
  kBadInputFile = 2,
  kBadCommandLine = 3,
};

// Runs the command line `arguments` (without the program name). The program
// folder is `--home DIR` when given, else chosen as the other programs choose
// it from `executableFolder`. Results go to `out`, messages (UTF-8) to `err`.
int Run(std::span<const std::string> arguments, const std::filesystem::path& executableFolder, std::ostream& out,
        std::ostream& err);

}  // namespace tessaline::cli
