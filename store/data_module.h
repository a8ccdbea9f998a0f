#pragma once
// The data module: owns every table of the store for the whole run, with
// the cursors and views the forms bind to, the working tables of export,
// import and upgrade, and the start-up sequence (pending files, opening,
// the automatic backup and the restore from it).
//
// Cursors are reached by name: the table names (NT_TBL_MAIN, the dossier
// details linked to it by REG_NO, NT_TBL_COMPARE_DETAIL linked to
// NT_TBL_COMPARE_MAIN by REC_ID, the code tables) and the view names
// (NT_TBL_COMPARE_DETAIL1/2, NT_TBL_CONST_CONDITION_1…6,
// NT_TBL_INFO_IMAGES1…7).

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_service.h"
#include "common/progress_service.h"
#include "common/program_folder.h"
#include "store/cursor.h"

namespace tessaline::store {

// How the start of the data module ended. Every value but kOpened and
// kRestored means the program must end; the data module never ends it.
enum class StartResult {
  kOpened,           // tables opened, backup refreshed
  kRestored,         // tables opened from the automatic backup
  kRestoreDeclined,  // the user declined the restore
  kNoBackup,         // the backup folder was empty
  kRestoreFailed,    // the restored tables could not be opened either
};

// How DataModuleCreate reads the tables besides NT_TBL_MAIN.
enum class TableReading {
  kAll,        // before it returns
  kMainFirst,  // on a worker thread, handed over by WaitForTables
};

class TDM1 {
 public:
  TDM1(ProgramFolder folder, MessageService& messages);
  ~TDM1();
  TDM1(const TDM1&) = delete;
  TDM1& operator=(const TDM1&) = delete;

  // Start: backup folder, pending files, tables, backup refresh or restore,
  // views. After a fatal result, failureDetail() tells what went wrong.
  //
  // With kMainFirst it returns once NT_TBL_MAIN is read: every cursor and
  // view is there, but the other tables show no rows until WaitForTables
  // hands them over (the worker reading them owns them until then). The
  // backup is refreshed, or the restore question asked for a table that
  // failed, only then. The result is that of NT_TBL_MAIN so far.
  StartResult DataModuleCreate(TableReading reading = TableReading::kAll);
  // Start of a program that only reads while another may be writing the
  // folder: reads every table and sets up the cursors and views, and
  // nothing else. No leftover temporary file is removed, no pending file
  // installed, no backup refreshed or restored, no permission changed;
  // closing writes nothing. False (failureDetail() tells why) when a table
  // cannot be read; nothing is open then.
  bool OpenForReading();
  // OpenForReading with the dossier tables given (one dossier's, read from
  // elsewhere, such as a checked archive): only the code tables come from
  // the store folder. The given tables are fitted to the program's layout;
  // a dossier table not given opens empty. Nothing is ever written.
  bool OpenDossierForReading(std::map<std::string, std::shared_ptr<Table>> dossierTables);
  const std::string& failureDetail() const { return failureDetail_; }

  // Whether WaitForTables would return at once.
  bool TablesRead() const;
  // Whether every table holds its file's rows: the tables read in the
  // background are handed over, not merely read (TablesRead is true before).
  bool TablesHandedOver() const { return !readingTables_.valid(); }
  // Set before DataModuleCreate: the reading after NT_TBL_MAIN starts only
  // when something waits for it, so a caller can act on a store that is
  // certain to be still reading (tests of what waits for the tables).
  void StartReadingWhenWaitedFor();
  // Waits for the tables read in the background, telling `progress` how far
  // the reading got while the user waits, and hands them over on this
  // thread: their cursors show the rows, the backup is refreshed. A table
  // that cannot be read brings the restore question, as at start. Returns
  // the start's result; any but kOpened and kRestored means the program
  // must end, and closing the tables then writes nothing.
  StartResult WaitForTables(ProgressService* progress = nullptr);
  // Writes the tables holding changes or lacking their file, and closes
  // them all (waiting for the tables still being read; a store that failed
  // to open writes nothing). Pending rows not posted are dropped. A table that cannot be
  // written does not stop the others; its failure is recorded.
  void CloseTables();
  bool isOpen() const { return !cursors_.empty(); }
  // Pending table files ("_" + table file name) replace their table files.
  void InstallPendingFiles();

  const ProgramFolder& folder() const { return folder_; }

  // A table's main cursor or a view by name; StoreError when unknown.
  Cursor& cursor(std::string_view name);
  Cursor& main() { return cursor("NT_TBL_MAIN"); }
  Table& table(std::string_view name) { return cursor(name).table(); }

  // Writes a table's file crash-safely. A failure (full disk, no
  // permission …) is recorded with the file and the reason; the table keeps
  // its changes in memory, so a later write can still store them.
  bool SaveTable(Table& table);
  // Writes every table of the store that holds changes or lacks its file.
  // False when any of them failed (recorded as above).
  bool WriteChangedTables();
  // The failures not yet reported and not since mended by a later write of
  // the same file, each naming the file and why.
  std::vector<std::string> TakeWriteFailures();

  // Deletes every row the cursor shows and writes its table's file.
  void DeleteAll(Cursor& cursor);
  // Keeps the current row when a field after the first `keyFields` holds a
  // value (posting it when pending), otherwise deletes it.
  void SubCdsPost(Cursor& cursor, int keyFields);
  // A view of `base` restricted by `filter`, following NT_TBL_MAIN by REG_NO
  // and ordered by REG_NO, reachable as cursor(view).
  Cursor& CreateCloneCursor(std::string_view base, std::string_view view, std::string_view filter);

  // The next registration number: above every "XXK-" number in the table
  // files and every number issued in this run. Leaves NT_TBL_MAIN in insert
  // state (starting a row unless it is being edited or inserted).
  std::string NewRegNo();

  // Temp/ and its working tables.
  void DeleteTempFiles();
  void SetZeroFiles();
  // Opens working table `CdsTemp<table>` on the table's file in Temp/;
  // throws when the file is missing or unreadable.
  Cursor& OpenWorkingTable(std::string_view table);
  // Writes (when changed) and closes a working table opened above.
  void CloseWorkingTable(std::string_view table);

 private:
  // What the worker reading the tables after NT_TBL_MAIN gives back.
  using Tables = std::vector<std::shared_ptr<Table>>;

  void setUpCursors(std::map<std::string, std::shared_ptr<Table>> tables);
  // OpenForReading, with the dossier tables `given` when `dossierGiven`.
  bool openReadOnly(std::map<std::string, std::shared_ptr<Table>> given, bool dossierGiven);
  Cursor& addCursor(const std::string& name, const std::shared_ptr<Table>& table);
  void dropAll();
  StartResult restoreFromBackup();
  // Installs pending table files, reads NT_TBL_MAIN, sets up every cursor
  // and view and starts reading the other tables. Throws (CdsError,
  // FileError) when NT_TBL_MAIN cannot be read; nothing is open then.
  void OpenStore();
  // Waits for the worker: its tables, or rethrows why it failed.
  Tables takeReadTables(ProgressService* progress);
  // The read tables replace the empty ones the cursors were set up over.
  void handOver(Tables tables);
  // Writes the tables' files, recording each failure; false when any failed.
  bool SaveTables(const std::vector<Table*>& tables);
  void setUpViews();

  ProgramFolder folder_;
  MessageService& messages_;
  std::string failureDetail_;
  TableReading reading_ = TableReading::kAll;
  StartResult started_ = StartResult::kOpened;
  bool restored_ = false;
  bool readOnly_ = false;              // opened by OpenForReading: nothing is ever written
  std::future<Tables> readingTables_;  // valid until handed over
  // Holds the worker until something waits for it (StartReadingWhenWaitedFor).
  std::shared_ptr<std::promise<void>> readingGate_;
  void openReadingGate();
  std::shared_ptr<std::atomic<int>> tablesRead_;  // counted by the worker, for the progress
  std::map<std::string, std::string> writeFailures_;  // file → why its last write failed
  int lastIssuedRegNo_ = 0;
  int highestStoredRegNo_ = 0;  // in the dossier table files when they were opened
  // In creation order, so that views and details go before their masters.
  std::vector<std::pair<std::string, std::unique_ptr<Cursor>>> cursors_;
  std::map<std::string, std::unique_ptr<Cursor>, std::less<>> working_;
};

// The tables bound to a file in the store folder, in opening order.
const std::vector<std::string>& StoreTableNames();

}  // namespace tessaline::store
