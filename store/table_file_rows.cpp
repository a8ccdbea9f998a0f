#include "store/table_file_rows.h"

#include <exception>

#include "common/atomic_file.h"
#include "common/string_helpers.h"
#include "store/copy_rows.h"
#include "store/cursor.h"
#include "store/file_batch.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

// Walks the contacts in the cursor's order and numbers them per dossier,
// starting at `start` and moving by `step`.
void NumberPerDossier(const std::shared_ptr<Table>& contacts, std::vector<OrderKey> order, int start, int step) {
  Cursor cursor(contacts);
  cursor.setOrder(std::move(order));
  const int regNo = cursor.fieldIndex("REG_NO");
  const int orderField = cursor.fieldIndex("SALES_ORDER_OTHER");
  // Rewriting the ordering field moves rows within the view, so the walk
  // follows the row ids taken before the first change.
  std::vector<RowId> rows;
  for (int p = 0; p < cursor.rowCount(); ++p) rows.push_back(cursor.rowIdAt(p));
  std::string previous;
  bool first = true;
  int counter = start;
  for (const RowId id : rows) {
    Row row = contacts->row(id);
    const Value& key = row[static_cast<std::size_t>(regNo)];
    if (key.isEmpty()) continue;
    if (first || key.bytes() != previous) counter = start;
    first = false;
    previous = key.bytes();
    row[static_cast<std::size_t>(orderField)] = Value(std::int64_t{counter});
    contacts->updateRow(id, std::move(row));
    counter += step;
  }
}

}  // namespace

bool CopyRowsByPosition(const fs::path& source, const fs::path& target, const std::optional<RowCopyBackup>& backup) {
  try {
    const std::string emptyTarget = ReadWholeFile(target);
    const auto CdsMoveDataOrg = Table::Open("CdsMoveDataOrg", source);
    const auto CdsMoveData = Table::Open("CdsMoveData", target);
    CopyRowsByPosition(*CdsMoveDataOrg, *CdsMoveData);
    if (backup) {
      // The old copy and the new template are written together through
      // temporary names: neither is ever left torn or half replaced.
      const fs::path stamped = source.parent_path() / "BackUp" / LocalTimeStamp();
      fs::create_directories(stamped);
      std::vector<FileContents> files = {{stamped / source.filename(), ReadWholeFile(source)}};
      const fs::path templ = FindExistingFile(backup->templates, source.filename().string());
      if (!templ.empty()) files.push_back({templ, emptyTarget});
      WriteFilesTogether(files);
    }
    CdsMoveData->save();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RenumberContacts(const fs::path& path) {
  if (!EqualsIgnoringCase(path.filename().string(), "NT_TBL_COMPANY.cds")) return;
  {
    auto contacts = Table::Open("NT_TBL_COMPANY", path);
    NumberPerDossier(contacts, {{"REG_NO", true}, {"SALES_ORDER_OTHER", true}, {"REC_ID", true}}, 100, -1);
    contacts->save();
  }
  auto contacts = Table::Open("NT_TBL_COMPANY", path);
  NumberPerDossier(contacts, {{"REG_NO"}, {"SALES_ORDER_OTHER"}, {"REC_ID"}}, 1, 1);
  contacts->save();
}

}  // namespace tessaline::store
