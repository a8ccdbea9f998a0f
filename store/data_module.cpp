#include "store/data_module.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <system_error>
#include <utility>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/process_memory.h"
#include "store/parallel_save.h"
#include "store/pending_files.h"
#include "store/registration_numbers.h"
#include "store/restore_mark.h"
#include "store/schemas.h"
#include "store/store_error.h"
#include "store/store_files.h"
#include "store/table_layout.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Tessaline";
constexpr const char* kRestoreQuestion =
    "データファイルが壊れている可能性があります。\r\nシステムの自動バックアップデータを読み込みますか？";
constexpr const char* kEndingNotice = "システムを終了します。";
constexpr const char* kNoBackupNotice = "バックアップデータが見つかりません。\r\nシステムを終了します。";
constexpr const char* kReadingTables = "データを読み込んでいます。";
constexpr const char* kInstallFailed =
    "ファイルのインストールが不完全です。\r\n入力システムを再インストールして下さい。";

Message ErrorBox(const char* text) { return {kTitle, text, MessageIcon::Error, kOk}; }

// How a dossier table follows its master and orders its rows.
struct DetailLink {
  const char* table;
  const char* master;
  const char* linkField;
  std::vector<OrderKey> order;
};

const std::vector<DetailLink>& DetailLinks() {
  static const std::vector<DetailLink> links = {
      {"NT_TBL_DETAIL", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_DETAIL_FREE", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_DESCRIPTION", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_PICTURE", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_CONST_CONDITION", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_COMPANY", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}, {"SALES_ORDER_OTHER"}, {"REC_ID"}}},
      {"NT_TBL_EVALUATE_RESULT", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}, {"EVALUATE_ID"}}},
      {"NT_TBL_COMPARE_MAIN", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"NT_TBL_COMPARE_DETAIL", "NT_TBL_COMPARE_MAIN", "REC_ID", {{"REC_ID"}, {"RECORD_TYPE"}, {"ORD"}}},
      {"NT_TBL_INFO_IMAGES", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}}},
      {"PL_TBL_PROJECT_MOC", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}, {"MOC_ID"}}},
      {"PL_TBL_PROJECT_PRIVATE", "NT_TBL_MAIN", "REG_NO", {{"REG_NO"}, {"PRIVATE_ID"}}},
  };
  return links;
}

// The project types are part of the program: used when their file is missing.
void AddBuiltInProjectTypes(Table& table) {
  static const std::pair<int, const char*> kTypes[] = {
      {1, "技術活用パイロット"}, {2, "特定技術活用パイロット"}, {3, "試験フィールド"}, {4, "リサイクルモデル事業"},
      {5, "一般工事"},           {6, "特定試験フィールド"},     {9, "その他"}};
  for (const auto& [code, text] : kTypes) table.appendRow({Value(double(code)), Value(Utf8ToCp932(text).bytes)});
}

std::vector<OrderKey> OrderOf(const std::string& fields) {
  std::vector<OrderKey> order;
  std::size_t start = 0;
  while (start <= fields.size()) {
    const std::size_t end = std::min(fields.find(';', start), fields.size());
    if (end > start) order.push_back({fields.substr(start, end - start)});
    start = end + 1;
  }
  return order;
}

// Code tables come with the program, and stores of older versions lack
// the free items; both open empty when their file is missing.
bool IsCodeTable(const std::string& table) {
  const auto& codes = CodeTableSchemas();
  return std::any_of(codes.begin(), codes.end(), [&](const TableSchema& code) { return code.name == table; });
}

bool MayBeMissing(const std::string& table) { return table == "NT_TBL_DETAIL_FREE" || IsCodeTable(table); }

// A store that holds no dossier table at all is a new one.
bool HoldsAnyDossierTable(const fs::path& store) {
  const auto& dossier = DossierTableSchemas();
  return std::any_of(dossier.begin(), dossier.end(),
                     [&](const TableSchema& table) { return !FindFileNamed(store, table.name + ".cds").empty(); });
}

// Reads one table of the store, fitted to the program's layout. A missing
// file opens as an empty table, written when closed, where that is sound.
// A store opened for writing makes the file writable (copies from media
// may carry the read-only permission); one opened for reading leaves it.
std::shared_ptr<Table> ReadStoreTable(const fs::path& store, const std::string& name, bool firstStart,
                                      bool forWriting = true) {
  const fs::path file = forWriting ? FindExistingFile(store, name + ".cds") : FindFileNamed(store, name + ".cds");
  if (!file.empty()) {
    auto table = Table::Open(name, file);
    FitToLayout(*table, SchemaOf(name).fields);
    return table;
  }
  // A dossier table whose file went missing means a damaged store (opening
  // it empty would write the empty table over the dossiers at close).
  if (!firstStart && !MayBeMissing(name))
    throw FileError((store / (name + ".cds")).string() + ": the table file is missing");
  auto table = std::make_shared<Table>(name, SchemaOf(name).fields);
  if (name == "PL_STBL_PJT_TYPE") AddBuiltInProjectTypes(*table);
  table->setPath(store / (name + ".cds"));
  return table;
}

// The cursors over a table read after start were set up over the program's
// layout, by field position: a file whose fields stand elsewhere is brought
// into the layout's order, its other fields after them.
std::shared_ptr<Table> InLayoutOrder(std::shared_ptr<Table> table) {
  const std::vector<FieldDef>& layout = SchemaOf(table->name()).fields;
  std::vector<int> from;
  for (const FieldDef& field : layout) from.push_back(table->requireField(field.name));
  bool ordered = true;
  for (std::size_t i = 0; i < from.size(); ++i) ordered = ordered && from[i] == static_cast<int>(i);
  if (ordered) return table;
  for (int f = 0; f < table->fieldCount(); ++f)
    if (std::find(from.begin(), from.end(), f) == from.end()) from.push_back(f);
  std::vector<FieldDef> fields;
  for (const int f : from) fields.push_back(table->fields()[static_cast<std::size_t>(f)]);
  auto reordered = std::make_shared<Table>(table->name(), std::move(fields));
  for (const RowId id : table->rowIds()) {
    const Row& row = table->row(id);
    Row values;
    for (const int f : from) values.push_back(row[static_cast<std::size_t>(f)]);
    reordered->appendRow(std::move(values));
  }
  reordered->setPath(table->path());
  reordered->markSaved();  // the file holds these rows, only in another order
  return reordered;
}

// The tables of the store after NT_TBL_MAIN, read by a thread that owns
// them until they are handed over. Counts each table read in `done`.
std::vector<std::shared_ptr<Table>> ReadOtherTables(const fs::path& store, bool firstStart, std::atomic<int>& done) {
  std::vector<std::shared_ptr<Table>> tables;
  for (const std::string& name : StoreTableNames()) {
    if (name == "NT_TBL_MAIN") continue;
    tables.push_back(InLayoutOrder(ReadStoreTable(store, name, firstStart)));
    ++done;
  }
  // What the files were decoded with is freed by now; handed back here, on
  // the reading thread, so that the user's thread does not wait for it.
  ReturnFreedMemory();
  return tables;
}

bool Fatal(StartResult result) { return result != StartResult::kOpened && result != StartResult::kRestored; }

}  // namespace

const std::vector<std::string>& StoreTableNames() {
  static const std::vector<std::string> names = {
      "NT_TBL_MAIN",          "NT_TBL_DETAIL",           "NT_TBL_DETAIL_FREE",     "NT_TBL_DESCRIPTION",
      "NT_TBL_PICTURE",       "NT_TBL_CONST_CONDITION",  "NT_TBL_COMPANY",         "NT_TBL_EVALUATE_RESULT",
      "NT_TBL_COMPARE_MAIN",  "NT_TBL_COMPARE_DETAIL",   "NT_TBL_INFO_IMAGES",     "PL_TBL_PROJECT_MOC",
      "PL_STBL_CLIENT_MOC",   "PL_STBL_PJT_TYPE",        "PL_TBL_PROJECT_PRIVATE", "PL_STBL_CLIENT_KIND",
      "NT_STBL_HAC_SAI",      "NT_STBL_INFO_GATHER_MOC", "NT_STBL_INFO_GRP1",      "NT_STBL_INFO_GRP2",
      "NT_STBL_INFO_GRP3",    "NT_STBL_INFO_GRP4",       "NT_STBL_INFO_GRP5",      "NT_STBL_INFO_TECH_EVAL_RSLT",
      "NT_STBL_INFO_EV_ORGAN"};
  return names;
}

TDM1::TDM1(ProgramFolder folder, MessageService& messages) : folder_(std::move(folder)), messages_(messages) {}

TDM1::~TDM1() {
  openReadingGate();
  if (readingTables_.valid()) readingTables_.wait();
  working_.clear();
  dropAll();
}

StartResult TDM1::DataModuleCreate(TableReading reading) {
  failureDetail_.clear();
  reading_ = reading;
  restored_ = false;
  const fs::path backup = folder_.Store() / "CdsBK";
  std::error_code ignored;
  fs::create_directories(backup, ignored);
  // A write cut short by a crash leaves its temporary file; the table or
  // picture itself is whole, and the leftover must not reach the backup.
  RemoveLeftoverTemporaryFiles(folder_.Store());
  RemoveLeftoverTemporaryFiles(backup);
  RemoveLeftoverTemporaryFiles(folder_.Images());
  started_ = StartResult::kOpened;
  try {
    OpenStore();
  } catch (const std::exception& error) {
    failureDetail_ = error.what();
    started_ = restoreFromBackup();
    if (Fatal(started_)) return started_;
  }
  if (reading == TableReading::kMainFirst) return started_;
  // Nothing is bound to the cursors yet: a store that failed leaves none.
  if (Fatal(WaitForTables())) dropAll();
  return started_;
}

bool TDM1::OpenForReading() { return openReadOnly({}, false); }

bool TDM1::OpenDossierForReading(std::map<std::string, std::shared_ptr<Table>> dossierTables) {
  return openReadOnly(std::move(dossierTables), true);
}

bool TDM1::openReadOnly(std::map<std::string, std::shared_ptr<Table>> given, bool dossierGiven) {
  failureDetail_.clear();
  readOnly_ = true;
  const fs::path store = folder_.Store();
  try {
    RefuseHalfRestoredStore(store);
    const bool firstStart = !dossierGiven && !HoldsAnyDossierTable(store);
    std::map<std::string, std::shared_ptr<Table>> tables;
    for (const std::string& name : StoreTableNames()) {
      if (!dossierGiven || IsCodeTable(name)) {
        tables[name] = InLayoutOrder(ReadStoreTable(store, name, firstStart, false));
        continue;
      }
      const auto it = given.find(name);
      auto table = it != given.end() ? it->second : std::make_shared<Table>(name, SchemaOf(name).fields);
      FitToLayout(*table, SchemaOf(name).fields);
      tables[name] = InLayoutOrder(std::move(table));
    }
    setUpCursors(std::move(tables));
    setUpViews();
  } catch (const std::exception& error) {
    dropAll();
    failureDetail_ = error.what();
    return false;
  }
  return true;
}

void TDM1::OpenStore() {
  dropAll();
  const fs::path store = folder_.Store();
  RefuseHalfRestoredStore(store);
  InstallPendingFiles();
  const bool firstStart = !HoldsAnyDossierTable(store);
  std::map<std::string, std::shared_ptr<Table>> tables;
  tables["NT_TBL_MAIN"] = ReadStoreTable(store, "NT_TBL_MAIN", firstStart);
  // The others are empty until the worker's tables are handed over; they
  // have no file, so nothing writes them before.
  for (const std::string& name : StoreTableNames())
    if (name != "NT_TBL_MAIN") tables[name] = std::make_shared<Table>(name, SchemaOf(name).fields);
  try {
    setUpCursors(std::move(tables));
    setUpViews();
  } catch (...) {
    dropAll();
    throw;
  }
  tablesRead_ = std::make_shared<std::atomic<int>>(0);
  // Reading at once runs the worker's function on this thread when waited for.
  const auto policy = reading_ == TableReading::kMainFirst ? std::launch::async : std::launch::deferred;
  std::shared_future<void> gate;
  if (readingGate_) gate = readingGate_->get_future().share();
  readingTables_ = std::async(policy, [store, firstStart, done = tablesRead_, gate] {
    if (gate.valid()) gate.wait();
    return ReadOtherTables(store, firstStart, *done);
  });
}

bool TDM1::TablesRead() const {
  return !readingTables_.valid() ||
         readingTables_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TDM1::StartReadingWhenWaitedFor() { readingGate_ = std::make_shared<std::promise<void>>(); }

void TDM1::openReadingGate() {
  if (!readingGate_) return;
  readingGate_->set_value();
  readingGate_.reset();
}

TDM1::Tables TDM1::takeReadTables(ProgressService* progress) {
  openReadingGate();
  if (progress != nullptr && !TablesRead()) {
    const int total = static_cast<int>(StoreTableNames().size());
    do {
      progress->Waiting(kReadingTables, 1 + *tablesRead_, total);
    } while (readingTables_.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout);
    progress->WaitOver();
  }
  return readingTables_.get();
}

StartResult TDM1::WaitForTables(ProgressService* progress) {
  if (!readingTables_.valid()) return started_;
  try {
    handOver(takeReadTables(progress));
  } catch (const std::exception& error) {
    failureDetail_ = error.what();
    // A store restored from the backup that still fails cannot be helped.
    started_ = restored_ ? StartResult::kRestoreFailed : restoreFromBackup();
    return started_;
  }
  // Only a store that opened completely becomes the backup.
  if (!restored_) ReplaceFilesFrom(ListFolder(folder_.Store(), {.makeWritable = true}), folder_.Store() / "CdsBK");
  return started_;
}

void TDM1::handOver(Tables tables) {
  for (const std::shared_ptr<Table>& read : tables) table(read->name()).adopt(std::move(*read));
  // The tables now hold exactly what their files hold: remember the highest
  // number the files carry, so that issuing a number need not read them again.
  highestStoredRegNo_ = 0;
  for (const std::string& name : RegNoTables())
    highestStoredRegNo_ = std::max(highestStoredRegNo_, HighestRegNoIn(table(name)));
}

StartResult TDM1::restoreFromBackup() {
  const MessageButton answer = messages_.Show({kTitle, kRestoreQuestion, MessageIcon::None, kYes | kNo});
  if (answer != kYes) {
    messages_.Show(ErrorBox(kEndingNotice));
    return StartResult::kRestoreDeclined;
  }
  const std::vector<fs::path> saved = ListFolder(folder_.Store() / "CdsBK", {.makeWritable = true});
  if (saved.empty()) {
    messages_.Show(ErrorBox(kNoBackupNotice));
    return StartResult::kNoBackup;
  }
  restored_ = true;
  try {
    // All or none: the backup's files replace the store's together, and
    // until the last is in place the store counts as damaged.
    MarkRestoreStarted(folder_.Store());
    if (!ReplaceFilesFrom(saved, folder_.Store()))
      throw FileError((folder_.Store() / "CdsBK").string() + ": the backup could not be copied into the store");
    MarkRestoreFinished(folder_.Store());
    if (!isOpen()) {
      OpenStore();
      return StartResult::kRestored;
    }
    // The cursors may be bound already: every table, NT_TBL_MAIN too, is
    // read again into them.
    const fs::path store = folder_.Store();
    const bool firstStart = !HoldsAnyDossierTable(store);
    Tables tables;
    for (const std::string& name : StoreTableNames()) tables.push_back(InLayoutOrder(ReadStoreTable(store, name, firstStart)));
    handOver(std::move(tables));
  } catch (const std::exception& error) {
    failureDetail_ = error.what();
    return StartResult::kRestoreFailed;
  }
  return StartResult::kRestored;
}

void TDM1::InstallPendingFiles() {
  const fs::path store = folder_.Store();
  FinishInterruptedInstalls(store);
  std::vector<fs::path> pending;
  for (const fs::path& entry : ListFolder(store, {.includeFolders = false}))
    if (MatchesPattern(entry.filename().string(), "_*")) pending.push_back(entry);
  for (const fs::path& file : pending)
    if (!InstallPendingFile(store, file, folder_.Templates())) messages_.Show(ErrorBox(kInstallFailed));
}

void TDM1::setUpCursors(std::map<std::string, std::shared_ptr<Table>> tables) {
  addCursor("NT_TBL_MAIN", tables.at("NT_TBL_MAIN")).setOrder({{"REG_NO"}});
  for (const DetailLink& link : DetailLinks()) {
    Cursor& detail = addCursor(link.table, tables.at(link.table));
    detail.setMasterLink(cursor(link.master), {link.linkField}, {link.linkField});
    detail.setOrder(link.order);
  }
  for (const TableSchema& code : CodeTableSchemas()) addCursor(code.name, tables.at(code.name));
  cursor("NT_STBL_HAC_SAI").setOrder({{"CD"}});
  for (const LookupDefinition& lookup : LookupDefinitions())
    cursor(lookup.table)
        .addLookupField({lookup.name, lookup.afterField, lookup.keyField, tables.at(lookup.codeTable), lookup.codeKey,
                         lookup.resultField});
}

void TDM1::setUpViews() {
  for (const ViewDefinition& view : ViewDefinitions()) {
    if (view.master == "NT_TBL_MAIN" && view.linkField == "REG_NO" && view.order == "REG_NO") {
      CreateCloneCursor(view.base, view.name, view.filter);
      continue;
    }
    Cursor& cursor = addCursor(view.name, this->cursor(view.base).sharedTable());
    cursor.setFilter(view.filter);
    cursor.setMasterLink(this->cursor(view.master), {view.linkField}, {view.linkField});
    cursor.setOrder(OrderOf(view.order));
  }
}

Cursor& TDM1::CreateCloneCursor(std::string_view base, std::string_view view, std::string_view filter) {
  Cursor& clone = addCursor(std::string(view), cursor(base).sharedTable());
  clone.setFilter(filter);
  clone.setMasterLink(main(), {"REG_NO"}, {"REG_NO"});
  clone.setOrder({{"REG_NO"}});
  return clone;
}

Cursor& TDM1::addCursor(const std::string& name, const std::shared_ptr<Table>& table) {
  for (const auto& entry : cursors_)
    if (entry.first == name) throw StoreError("the store already has a cursor named " + name);
  cursors_.emplace_back(name, std::make_unique<Cursor>(table));
  return *cursors_.back().second;
}

Cursor& TDM1::cursor(std::string_view name) {
  for (const auto& entry : cursors_)
    if (entry.first == name) return *entry.second;
  throw StoreError("the store has no table or view named " + std::string(name));
}

void TDM1::dropAll() {
  while (!cursors_.empty()) cursors_.pop_back();  // details and views before their masters
}

void TDM1::CloseTables() {
  if (readOnly_) {
    dropAll();
    return;
  }
  // Tables still being read are waited for; a store that failed to open
  // holds empty stand-ins and is never written.
  if (readingTables_.valid()) {
    try {
      handOver(takeReadTables(nullptr));
    } catch (const std::exception& error) {
      failureDetail_ = error.what();
      started_ = StartResult::kRestoreFailed;
    }
  }
  if (Fatal(started_)) {
    dropAll();
    return;
  }
  std::vector<std::shared_ptr<Table>> tables;
  std::set<const Table*> seen;
  for (const auto& entry : cursors_)
    if (seen.insert(&entry.second->table()).second) tables.push_back(entry.second->sharedTable());
  dropAll();
  std::vector<Table*> due;
  for (const auto& table : tables)
    if (table->needsWriting()) due.push_back(table.get());
  SaveTables(due);
}

bool TDM1::SaveTable(Table& table) { return SaveTables({&table}); }

bool TDM1::WriteChangedTables() {
  std::vector<Table*> due;
  for (const std::string& name : StoreTableNames())
    if (table(name).needsWriting()) due.push_back(&table(name));
  return SaveTables(due);
}

bool TDM1::SaveTables(const std::vector<Table*>& tables) {
  if (readOnly_) {
    for (const Table* table : tables)
      writeFailures_[table->path().string()] = table->path().string() + ": opened for reading only";
    return tables.empty();
  }
  const std::vector<std::string> failures = SaveTablesInParallel(tables);
  bool written = true;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::string file = tables[i]->path().string();
    if (failures[i].empty()) {
      writeFailures_.erase(file);  // a later write stored what an earlier one could not
    } else {
      writeFailures_[file] = failures[i];
      written = false;
    }
  }
  return written;
}

std::vector<std::string> TDM1::TakeWriteFailures() {
  std::vector<std::string> failures;
  for (auto& [file, reason] : writeFailures_) failures.push_back(std::move(reason));
  writeFailures_.clear();
  return failures;
}

void TDM1::DeleteAll(Cursor& cursor) {
  if (cursor.isEmpty()) return;
  cursor.cancel();
  while (!cursor.isEmpty()) {
    cursor.first();
    cursor.deleteRow();
  }
  SaveTable(cursor.table());
}

void TDM1::SubCdsPost(Cursor& cursor, int keyFields) {
  bool holdsValue = false;
  for (int field = keyFields; field < cursor.fieldCount() && !holdsValue; ++field)
    holdsValue = !cursor.isLookupField(field) && !cursor.value(field).isEmpty();
  if (holdsValue) {
    cursor.post();
    return;
  }
  if (cursor.state() == CursorState::kInsert || !cursor.isEmpty()) cursor.deleteRow();
}

std::string TDM1::NewRegNo() {
  // The files change during a run only by writing these tables, so the
  // highest number in them is the one they held at opening or one the tables
  // hold now; numbers issued in this run count too (also when their dossier
  // was dropped).
  int highest = std::max(highestStoredRegNo_, lastIssuedRegNo_);
  for (const std::string& name : RegNoTables()) highest = std::max(highest, HighestRegNoIn(table(name)));
  const int next = highest + 1;
  lastIssuedRegNo_ = next;
  Cursor& mainCursor = main();
  if (mainCursor.state() == CursorState::kBrowse) mainCursor.insert();
  return FormatRegNo(next);
}

void TDM1::DeleteTempFiles() { DeleteFilesIn(folder_.Temp()); }

void TDM1::SetZeroFiles() {
  for (const TableSchema& schema : DossierTableSchemas()) {
    const std::string name = schema.name + ".Cds";
    const fs::path from = FindExistingFile(folder_.Templates(), name);
    if (from.empty()) continue;
    fs::path to = FindExistingFile(folder_.Temp(), name);
    if (to.empty()) to = folder_.Temp() / name;
    std::error_code ignored;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ignored);
  }
}

Cursor& TDM1::OpenWorkingTable(std::string_view table) {
  CloseWorkingTable(table);
  const fs::path file = FindExistingFile(folder_.Temp(), std::string(table) + ".cds");
  if (file.empty()) throw FileError((folder_.Temp() / (std::string(table) + ".cds")).string() + ": no such file");
  const std::string name = "CdsTemp" + std::string(table);
  auto cursor = std::make_unique<Cursor>(Table::Open(name, file));
  Cursor& opened = *cursor;
  working_[name] = std::move(cursor);
  return opened;
}

void TDM1::CloseWorkingTable(std::string_view table) {
  const auto it = working_.find("CdsTemp" + std::string(table));
  if (it == working_.end()) return;
  const std::shared_ptr<Table> closing = it->second->sharedTable();
  working_.erase(it);
  closing->close();
}

}  // namespace tessaline::store
