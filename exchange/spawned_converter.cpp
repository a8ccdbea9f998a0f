/*
 * Runs the converter as a child process with TESSALINE_HOME set to the program folder, and copies
 * the platform's run record into a ConverterOutcome.
 */
#include "exchange/spawned_converter.h"

#include "common/platform.h"

namespace tessaline::exchange {

ConverterOutcome SpawnedConverter::Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                       const std::filesystem::path& programFolder) {
  const platform::ProgramRun run = platform::RunProgram(program, arguments, {{"TESSALINE_HOME", programFolder.string()}});
  ConverterOutcome outcome;
  outcome.started = run.started;
  outcome.exitStatus = run.exitStatus;
  // Standard error when the program started, else the platform's text on why it could not start.
  outcome.messages = run.started ? run.errorOutput : run.failure;
  return outcome;
}

}  // namespace tessaline::exchange
