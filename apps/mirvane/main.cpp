// The legacy converter: converts the legacy file named on the command line
// into the staged tables of Temp/ in its program folder. It has no window:
// every message goes to standard error (UTF-8) and the exit status tells
// success (0) from failure. The program folder is chosen as for the
// data-entry program that starts it (common/program_home.h): that program
// hands over its folder in TESSALINE_HOME, so an installed converter never
// writes beside itself.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/program_folder.h"
#include "common/program_home.h"
#include "converter/converter_program.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const tessaline::PreparedProgramHome home = tessaline::PrepareProgramHome(
      tessaline::ProgramHomeSourcesOfProcess(tessaline::ExecutableFolder(argc > 0 ? argv[0] : "Mirvane")));
  if (!home.error.empty()) {
    std::cerr << home.error << '\n';
    return static_cast<int>(tessaline::converter::ConverterExit::kFailed);
  }
  const tessaline::ProgramFolder folder(home.root);
  try {
    const tessaline::converter::ConverterRun run = tessaline::converter::RunConverter(arguments, folder);
    for (const std::string& message : run.messages) std::cerr << message << '\n';
    return static_cast<int>(run.exit);
  } catch (const std::exception& error) {
    // Anything the conversion did not foresee still reaches the caller as a failure.
    std::cerr << error.what() << '\n';
    return static_cast<int>(tessaline::converter::ConverterExit::kFailed);
  }
}
