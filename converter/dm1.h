#pragma once
// The output tables of the converter: the staged table files in Temp/ that
// the main program copies from Zero/ before it starts the converter. Their
// own field types decide what each column takes, and their rows are written
// all together or not at all.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "converter/column_kind.h"
#include "converter/legacy_rows.h"
#include "store/table.h"

namespace tessaline::converter {

// A staged table that cannot be opened or written, or a value that its
// column cannot hold. The message is for the user (UTF-8).
class StagedTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDataModule1 {
 public:
  explicit TDataModule1(std::filesystem::path tempFolder);

  // The kind of a column as the staged file declares it: number and date
  // fields by their type, everything else text. Opens the table's file on
  // first use; throws StagedTableError when it is missing or unreadable.
  ColumnKind KindOf(std::string_view table, std::string_view field);
  // KindOf bound to this module, for the legacy mapping.
  ColumnKindOf Kinds();

  // Every table that `rows` name loses the rows it held and takes these, in
  // order; all their files are then written as one change. Tables not named
  // are left untouched. On StagedTableError every file is as it was.
  void WriteRows(const std::vector<StagedRow>& rows);

 private:
  store::Table& OpenOutputTable(std::string_view table);

  std::filesystem::path tempFolder_;
  std::map<std::string, std::shared_ptr<store::Table>, std::less<>> tables_;
};

// The staged file of `table` in `folder`: "<table>.cds", matched without
// regard to letter case, as the name is stored on disk.
std::filesystem::path StagedTableFile(const std::filesystem::path& folder, std::string_view table);

}  // namespace tessaline::converter
