/*
 * Appends the dossier staged in Temp/ to the store under a fresh registration number, all or
 * nothing. AppendStagedDossier takes the number, then AppendTable reads each exchanged table's
 * staging file and, through RowWithNewKeys or AppendPictureRows, appends its rows with the new
 * keys to the store's tables in memory, recording each in an AppendedRows. The changed tables and
 * the picture files then go out in one WriteFilesTogether call. Only after it returns are the rows
 * kept, so a throw anywhere earlier leaves the AppendedRows destructor to take every appended row
 * back.
 */
#include "exchange/staged_dossier.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/atomic_file.h"
#include "common/string_helpers.h"
#include "exchange/exchange_tables.h"
#include "exchange/staged_pictures.h"
#include "store/data_module.h"
#include "store/file_batch.h"
#include "store/manage_version.h"
#include "store/registration_numbers.h"
#include "store/save_dates.h"
#include "store/store_error.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

// Rows appended to the store's tables in memory, taken back unless the
// files were written.
class AppendedRows {
 public:
  AppendedRows() = default;
  AppendedRows(const AppendedRows&) = delete;
  AppendedRows& operator=(const AppendedRows&) = delete;
  // Undoes the appends newest first unless Keep was called, so an exception before Keep leaves
  // each table in memory as it was.
  ~AppendedRows() {
    if (kept_) return;
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) it->first->removeRow(it->second);
  }
  void Append(store::Table& table, store::Row row) { rows_.emplace_back(&table, table.appendRow(std::move(row))); }
  // Each table that got a row, once, in the order it was first appended to; these are the table
  // files to rewrite.
  std::vector<store::Table*> Tables() const {
    std::vector<store::Table*> tables;
    for (const auto& [table, id] : rows_)
      if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    return tables;
  }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::pair<store::Table*, store::RowId>> rows_;
  bool kept_ = false;
};

struct NewKeyValues {
  std::string regNo;
  std::int64_t comparisonNumber = 0;
};

// The staged table's rows, contacts in their former order.
std::vector<store::RowId> StagedOrder(const store::Table& staged, NewKeys keys) {
  std::vector<store::RowId> ids = staged.rowIds();
  if (keys != NewKeys::kContacts) return ids;
  const int regNo = staged.requireField("REG_NO");
  const int recId = staged.requireField("REC_ID");
  // Contacts sort by REG_NO, then REC_ID; the sort is stable, so ties keep their staged order, and
  // each contact takes its new REC_ID from its place here.
  std::stable_sort(ids.begin(), ids.end(), [&](store::RowId a, store::RowId b) {
    const store::Row& ra = staged.row(a);
    const store::Row& rb = staged.row(b);
    const int byRegNo = store::CompareValues(ra[static_cast<std::size_t>(regNo)], rb[static_cast<std::size_t>(regNo)]);
    if (byRegNo != 0) return byRegNo < 0;
    return store::CompareValues(ra[static_cast<std::size_t>(recId)], rb[static_cast<std::size_t>(recId)]) < 0;
  });
  return ids;
}

// A staged row in the store's layout, field i from field i, with the new keys.
store::Row RowWithNewKeys(const store::Table& target, const store::Row& staged, NewKeys keys,
                          const NewKeyValues& values, int ordinal) {
  // Fields are matched by position, not by name, so the staged table may only lack trailing
  // fields; those are left as the Row constructor makes them.
  if (staged.size() > target.fields().size())
    throw store::StoreError(target.name() + ": the staged table has more fields than the store's");
  store::Row row(target.fields().size());
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const std::string& name = target.fields()[i].name;
    if (EqualsIgnoringCase(name, "REG_NO")) {
      row[i] = store::Value(values.regNo);
    } else if (EqualsIgnoringCase(name, "REC_ID")) {
      // Contacts are numbered 1, 2, 3 in StagedOrder order; comparison rows take the comparison
      // number of the new registration number; any other table gets 0.
      const std::int64_t recId = keys == NewKeys::kContacts     ? ordinal
                                 : keys == NewKeys::kComparison ? values.comparisonNumber
                                                                : 0;
      row[i] = store::Value(recId);
    } else {
      row[i] = staged[i];
    }
  }
  return row;
}

// A picture file of the archive and the name it gets in Images/.
struct PictureToCopy {
  fs::path file;
  std::string newName;
};

// The picture rows whose file came with the archive, named after the new
// number with the extension found in lower case. Only these files go to
// Images/: any other file of the archive belongs to no picture row.
void AppendPictureRows(const store::Table& staged, store::Table& target, const fs::path& temp,
                       const NewKeyValues& values, AppendedRows& appended, std::vector<PictureToCopy>& pictures) {
  const auto field = [&](const store::Row& row, const char* name) -> const store::Value& {
    return row[static_cast<std::size_t>(staged.requireField(name))];
  };
  for (const store::RowId id : staged.rowIds()) {
    const store::Row& row = staged.row(id);
    const StagedPicture picture = StagedPictureOf(temp, staged, row);
    // A row whose picture file is not in Temp/ is dropped, not stored without a file.
    if (picture.file.empty()) continue;
    // The name uses the new number: with new number "N7", IMAGES_TYPE "A" and a staged
    // "old5a.JPG", the copy becomes "N7A.jpg".
    const std::string newName = values.regNo + store::FieldText(field(row, "IMAGES_TYPE")) + picture.extension;
    pictures.push_back({picture.file, newName});
    // Only the four picture fields are set; the rest stay as the Row constructor leaves them.
    store::Row stored(target.fields().size());
    stored[static_cast<std::size_t>(target.requireField("REG_NO"))] = store::Value(values.regNo);
    stored[static_cast<std::size_t>(target.requireField("IMAGES_TYPE"))] = field(row, "IMAGES_TYPE");
    stored[static_cast<std::size_t>(target.requireField("IMAGES_FILE"))] = store::Value(newName);
    stored[static_cast<std::size_t>(target.requireField("IMAGES_ORIGINAL"))] = field(row, "IMAGES_ORIGINAL");
    appended.Append(target, std::move(stored));
  }
}

void AppendTable(store::TDM1& dm, const ExchangeTable& exchanged, bool otherEdition, const NewKeyValues& values,
                 AppendedRows& appended, std::vector<PictureToCopy>& pictures) {
  const fs::path temp = dm.folder().Temp();
  const fs::path file = store::FindExistingFile(temp, StagingFileName(exchanged.name));
  if (file.empty()) return;  // only NT_TBL_DETAIL_FREE may be missing; the staging check saw to the others
  auto staged = store::Table::Open(exchanged.name, file);
  // The staged copy is cleared before any row is taken from it, so what this edition does not use
  // never reaches the store.
  if (otherEdition && exchanged.clearedForOtherEdition) store::ClearForOtherEdition(*staged);
  store::Table& target = dm.table(exchanged.name);
  if (exchanged.newKeys == NewKeys::kPictureRows) {
    AppendPictureRows(*staged, target, temp, values, appended, pictures);
    return;
  }
  // Pre-incremented, so the first contact gets REC_ID 1.
  int ordinal = 0;
  for (const store::RowId id : StagedOrder(*staged, exchanged.newKeys))
    appended.Append(target, RowWithNewKeys(target, staged->row(id), exchanged.newKeys, values, ++ordinal));
}

}  // namespace

std::string AppendStagedDossier(store::TDM1& dm, bool otherEdition) {
  store::Cursor& main = dm.main();
  // Read before NewRegNo, so the cancel below happens only when main was browsing beforehand.
  const bool browsing = main.state() == store::CursorState::kBrowse;
  NewKeyValues values;
  values.regNo = dm.NewRegNo();
  if (browsing) main.cancel();  // the number is all import needs of the new row
  // 0 when the number yields no comparison id.
  values.comparisonNumber = store::ComparisonIdOf(values.regNo).value_or(0);

  AppendedRows appended;
  std::vector<PictureToCopy> pictures;
  for (const ExchangeTable& exchanged : ExchangeTables())
    AppendTable(dm, exchanged, otherEdition, values, appended, pictures);

  const std::vector<store::Table*> tables = appended.Tables();
  std::vector<store::FileContents> files;
  // Encoded while the others are written; the tables are only read meanwhile.
  for (store::Table* table : tables) files.push_back({table->path(), {}, [table] { return table->encode(); }});
  // Images/ must exist before the batch writes into it; it is made only when at least one picture
  // comes along.
  if (!pictures.empty()) fs::create_directories(dm.folder().Images());
  for (const PictureToCopy& picture : pictures)
    files.push_back(
        {dm.folder().Images() / picture.newName, {}, [file = picture.file] { return store::ReadWholeFile(file); }});
  store::WriteFilesTogether(files);
  // Reached only when the write returned; from here on the appended rows stay.
  appended.Keep();
  for (store::Table* table : tables) table->markSaved();
  store::RecordSaveDateQuietly(dm.folder().Store(), values.regNo);
  main.locate({"REG_NO"}, {store::Value(values.regNo)});
  return values.regNo;
}

}  // namespace tessaline::exchange
