#pragma once
// One run of the converter program: the command line decoded, the chosen
// conversion run, its rows written into the staged tables of Temp/ and what
// the user must be told. Nothing here prints; the program's entry shows the
// messages and ends with the exit status.

#include <span>
#include <string>
#include <vector>

#include "common/program_folder.h"
#include "converter/converter_command.h"

namespace tessaline::converter {

enum class ConverterExit : int {
  kConverted = 0,    // the rows were written, or the file held none to convert
  kFailed = 1,       // see the messages; a failed write leaves Temp/ as it was
  kNothingRead = 2,  // the chosen legacy file (or "CmpTech.id6") could not be read; no message
  kBadCommand = 3,   // no absolute legacy file path on the command line
};

struct ConverterRun {
  ConverterExit exit = ConverterExit::kConverted;
  std::vector<std::string> messages;  // UTF-8, in the order they arose
};

// The new-technology conversion of `legacyFile`; its working copy lies in
// the program folder.
ConverterRun NTCreateToCDS(const std::filesystem::path& legacyFile, const ProgramFolder& folder);

// The comparison conversion of the files "CmpTech.id6" and "CmpTech.ct6"
// beside `legacyFile`. A refused index version writes nothing, lines
// included, and fails with the version message.
ConverterRun CMPCreateToCDS(const std::filesystem::path& legacyFile, const ProgramFolder& folder);

// The arguments after the program name: the encoded legacy file path and
// "1" for the new-technology conversion, anything else for the comparison.
ConverterRun RunConverter(std::span<const std::string> arguments, const ProgramFolder& folder);

}  // namespace tessaline::converter
