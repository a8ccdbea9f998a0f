/*
 * Runs one converter invocation. RunConverter parses the command and picks NTCreateToCDS or
 * CMPCreateToCDS, and each of these hands its legacy mapping to RunConversion. RunConversion opens
 * the staged tables of Temp/, lets the mapping ask them for column kinds, writes any rows, and
 * folds the messages and any staged-table error into the exit status.
 */
#include "converter/converter_program.h"

#include "converter/converter_messages.h"
#include "converter/dm1.h"
#include "converter/legacy_conversion.h"

namespace tessaline::converter {
namespace {

// Writes what the conversion produced; any message makes the run a failure.
// Rows come only from a mapping that succeeded whole.
template <class Convert>
ConverterRun RunConversion(const ProgramFolder& folder, Convert convert) {
  ConverterRun run;
  try {
    TDataModule1 tables(folder.Temp());
    ConversionOutcome outcome = convert(tables.Kinds());
    run.messages = std::move(outcome.messages);
    // kNothingRead is only provisional: any message, checked below, replaces it with kFailed.
    if (!outcome.legacyFileRead) run.exit = ConverterExit::kNothingRead;
    // Without rows WriteRows is not called, so the staged tables keep what they held.
    if (!outcome.rows.rows.empty()) tables.WriteRows(outcome.rows.rows);
  } catch (const StagedTableError& error) {
    // Errors from opening a table during the kind lookups and errors from writing both end up
    // here, as one message.
    run.messages.push_back(error.what());
  }
  if (!run.messages.empty()) run.exit = ConverterExit::kFailed;
  return run;
}

}  // namespace

ConverterRun NTCreateToCDS(const std::filesystem::path& legacyFile, const ProgramFolder& folder) {
  return RunConversion(folder, [&](const ColumnKindOf& kinds) {
    return ConvertNewTechFile(NewTechFilesFor(legacyFile, folder.Root()), kinds);
  });
}

ConverterRun CMPCreateToCDS(const std::filesystem::path& legacyFile, const ProgramFolder& folder) {
  return RunConversion(
      folder, [&](const ColumnKindOf& kinds) { return ConvertComparisonFiles(ComparisonFilesFor(legacyFile), kinds); });
}

ConverterRun RunConverter(std::span<const std::string> arguments, const ProgramFolder& folder) {
  const std::optional<ConverterCommand> command = ParseConverterCommand(arguments);
  if (!command) return {ConverterExit::kBadCommand, {UsageMessage()}};
  return command->kind == ConversionKind::NewTech ? NTCreateToCDS(command->legacyFile, folder)
                                                  : CMPCreateToCDS(command->legacyFile, folder);
}

}  // namespace tessaline::converter
