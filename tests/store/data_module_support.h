#pragma once
// A program folder for data-module tests: store tables written by the
// store generator, empty code tables, empty templates in Zero/ and Temp/.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/message_service.h"
#include "common/program_folder.h"
#include "store/table.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store::testing {

class ProgramFolderOnDisk {
 public:
  // `dossiers` generated dossiers in FLATT_FILES/ (0: empty tables).
  explicit ProgramFolderOnDisk(int dossiers = 3);
  const ProgramFolder& folder() const { return folder_; }
  std::filesystem::path store(const std::string& file) const { return folder_.Store() / file; }

 private:
  TempDir dir_;
  ProgramFolder folder_;
};

// An empty table of `name`'s layout (plus `extraFields`) with these rows,
// each given as field/value pairs, written to `path`.
void WriteTable(const std::filesystem::path& path, const std::string& name,
                const std::vector<std::vector<std::pair<const char*, Value>>>& rows,
                const std::vector<FieldDef>& extraFields = {});

std::string Bytes(const std::filesystem::path& path);

// Every file of a folder (not its sub-folders) by name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder);

// The data module's question when a table cannot be read, and its notice
// when the user declines.
extern const Message kRestoreQuestion;
extern const Message kEndingNotice;

}  // namespace tessaline::store::testing
