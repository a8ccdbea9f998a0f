#pragma once
// Program folders with a store for the export and import tests: generated
// dossiers, one of them full (dossier/testing/full_dossier.h), the data module
// opened on it with scripted services.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/converter_starter.h"
#include "dossier/testing/full_dossier.h"
#include "store/data_module.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {

namespace fs = std::filesystem;

using store::testing::FullDossierRowCounts;

// A program folder with `dossiers` generated dossiers and an Images/ folder,
// its data module opened. Only the full dossier has picture rows, each
// with its file in Images/.
class ExchangeFolder {
 public:
  explicit ExchangeFolder(int dossiers, int fullDossier = 0);
  const ProgramFolder& folder() const { return disk_->folder(); }
  store::TDM1& dm() { return *dm_; }
  ScriptedMessages& messages() { return messages_; }
  ScriptedFileDialogs& dialogs() { return dialogs_; }
  // Selects the dossier in NT_TBL_MAIN.
  void Select(const std::string& regNo);
  // Closes and opens the data module again (tables re-read from the files).
  void Reopen();

 private:
  std::unique_ptr<store::testing::ProgramFolderOnDisk> disk_;
  ScriptedMessages messages_;
  ScriptedFileDialogs dialogs_;
  std::unique_ptr<store::TDM1> dm_;
};

// Every file below `folder` (relative name → bytes).
std::map<std::string, std::string> FilesIn(const fs::path& folder);

// The rows of `table` whose `keyField` text is `key`, in table order.
std::vector<store::Row> RowsOf(store::Table& table, const char* keyField, const std::string& key);

// Rewrites the staged table file of `table` in `folder` (an unpacked
// archive) after `change`.
void ChangeStagedTable(const fs::path& folder, const std::string& table,
                       const std::function<void(store::Table&)>& change);

// Packs every file of `folder` into the LHA archive `archive` under bare
// names; throws when the archive layer fails.
void PackFolder(const fs::path& folder, const fs::path& archive);

// The built converter, linked into a program folder as the main window finds it.
void InstallConverter(const ProgramFolder& folder);

// A converter starter that records its calls and answers from a script.
class ScriptedConverter : public ConverterStarter {
 public:
  struct Call {
    fs::path program;
    std::vector<std::string> arguments;
  };
  std::vector<ConverterOutcome> outcomes;
  std::vector<Call> calls;
  ConverterOutcome Run(const fs::path& program, const std::vector<std::string>& arguments,
                       const fs::path&) override {
    calls.push_back({program, arguments});
    if (outcomes.empty()) return {};
    ConverterOutcome next = outcomes.front();
    outcomes.erase(outcomes.begin());
    return next;
  }
};

}  // namespace tessaline::test
