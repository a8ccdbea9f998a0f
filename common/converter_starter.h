#pragma once
// Starting the legacy converter: the user interface starts it with QProcess,
// tests and the command line with a plain child process. The program gets an
// argument list (never a shell command) and the program folder in
// TESSALINE_HOME, and the caller waits for its end.

#include <filesystem>
#include <string>
#include <vector>

namespace tessaline {

struct ConverterOutcome {
  bool started = false;   // false: the program is missing or could not run
  int exitStatus = -1;    // the program's exit status; -1 when it crashed
  std::string messages;   // what it wrote on standard error (UTF-8)
  bool succeeded() const { return started && exitStatus == 0; }
};

class ConverterStarter {
 public:
  virtual ~ConverterStarter() = default;
  virtual ConverterOutcome Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& programFolder) = 0;
};

}  // namespace tessaline
