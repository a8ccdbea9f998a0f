#pragma once
// One dossier written into a fresh program folder and opened, for building
// preview pages from hand-picked rows.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/program_folder.h"
#include "store/data_module.h"
#include "tests/preview/filled_shown_dossier.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::test {

using Fields = std::vector<std::pair<const char*, store::Value>>;

class PreviewStore {
 public:
  static constexpr const char* kRegNo = "XXK-000042";

  // Rows of a table; dossier rows get the registration number themselves.
  PreviewStore& Rows(const std::string& table, std::vector<Fields> rows);
  PreviewStore& Row(const std::string& table, Fields fields) { return Rows(table, {std::move(fields)}); }

  // Writes the tables, opens the store on the dossier; false when it failed.
  bool Open();
  // The page built from `templateText` (CP932) with `shown`.
  std::string Build(const std::string& templateText);

  const ProgramFolder& folder() const { return disk_.folder(); }
  store::TDM1& dm() { return dm_; }
  FilledShownDossier shown;

 private:
  store::testing::ProgramFolderOnDisk disk_{0};
  ScriptedMessages messages_;
  store::TDM1 dm_{disk_.folder(), messages_};
  std::map<std::string, std::vector<Fields>> rows_;
};

}  // namespace tessaline::test
