// The recovery file of an open dossier: its format, the crash-safe files in
// the store's Recovery/ folder, the writer thread, and what a recovered
// state becomes at the next start (the same dossier, or a new one when the
// store changed meanwhile).
#include "dossier/recovery_file.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dossier/recovered_dossier.h"
#include "dossier/recovery_writer.h"
#include "dossier/testing/store_generator.h"
#include "store/data_module.h"
#include "store/value_ops.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

namespace fs = std::filesystem;
using testing::ProgramFolderOnDisk;

// A generated store of three dossiers, opened.
struct OpenStore {
  // The constructor body runs after every member initializer, so dm already stands on the
  // generated folder and on messages when DataModuleCreate is called. opened keeps only whether
  // the start gave kOpened, and each test asserts it before it uses the store.
  OpenStore() { opened = dm.DataModuleCreate() == StartResult::kOpened; }
  // Declared before dm, so the folder of three generated dossiers exists when dm is built from it.
  // Moving this member below dm would hand dm a folder that is not yet made.
  ProgramFolderOnDisk disk{3};
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  bool opened = false;
};

// Builds the state of an unedited edit: the dossier's stored rows serve both as the rows to
// recover and, through RowsDigest, as the digest of what the edit started from. The store and the
// state therefore agree until a test changes one of them.
RecoveryState StateOf(TDM1& dm, const std::string& regNo) {
  RecoveryState state;
  state.regNo = regNo;
  state.title = "\x8B\x5A\x8F\x70 title";  // CP932 "技術"
  state.writtenAt = "20261217104305";
  state.page = "TabSheet3";
  state.storedDigest = RowsDigest(StoredDossierRows(dm, regNo));
  state.rows = StoredDossierRows(dm, regNo);
  return state;
}

// Sums the rows of every table in the dossier; an empty DossierRows gives 0.
std::size_t RowCount(const DossierRows& rows) {
  std::size_t count = 0;
  for (const DossierTableRows& table : rows) count += table.rows.size();
  return count;
}

TEST(RecoveryFile, KeepsEveryValueAndTheHeader) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  RecoveryState state = StateOf(store.dm, testing::RegNoOf(2));
  state.newDossier = true;
  state.saveState = false;
  // A long text (beyond the short strings held in the value itself) and a null.
  state.rows[1].rows.front()[3] = Value(std::string(3000, 'x'));
  state.rows[1].rows.front()[4] = Value();
  // Makes sure the generated dossier holds more than 13 rows across its tables, so a format that
  // dropped rows or tables could not pass the comparisons below.
  ASSERT_GT(RowCount(state.rows), 13u);

  // Encodes and decodes with no file in between, so only the byte format is tested here.
  const RecoveryState read = DecodeRecoveryState(EncodeRecoveryState(state));
  EXPECT_EQ(read.regNo, state.regNo);
  EXPECT_TRUE(read.newDossier);
  EXPECT_EQ(read.title, state.title);
  EXPECT_EQ(read.writtenAt, state.writtenAt);
  EXPECT_EQ(read.page, state.page);
  EXPECT_FALSE(read.saveState);
  EXPECT_EQ(read.storedDigest, state.storedDigest);
  ASSERT_EQ(read.rows.size(), state.rows.size());
  // Compares table by table (name, field list, rows) and streams the table's name into any failure
  // message.
  for (std::size_t t = 0; t < state.rows.size(); ++t) {
    EXPECT_EQ(read.rows[t].table, state.rows[t].table);
    EXPECT_EQ(read.rows[t].fields, state.rows[t].fields) << state.rows[t].table;
    EXPECT_EQ(read.rows[t].rows, state.rows[t].rows) << state.rows[t].table;
  }
}

TEST(RecoveryFile, ADamagedFileIsToldFromASoundOne) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  const std::string sound = EncodeRecoveryState(StateOf(store.dm, testing::RegNoOf(1)));
  // Each damage takes the sound bytes by value and returns a changed copy, so every case starts
  // from the same intact encoding. For example, "one byte changed" flips bit 0x20 of the byte a
  // third of the way in.
  const struct {
    const char* what;
    std::function<std::string(std::string)> damage;
  } cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"last byte missing", [](std::string b) { return b.substr(0, b.size() - 1); }},
      {"one byte changed", [](std::string b) { return (b[b.size() / 3] ^= 0x20, b); }},
      {"another magic", [](std::string b) { return (b[0] = 'X', b); }},
      {"bytes appended", [](std::string b) { return b + "more"; }},
  };
  // Every damaged encoding must make DecodeRecoveryState throw RecoveryFileError instead of
  // returning a state; the case name labels the damage that got through.
  for (const auto& c : cases) EXPECT_THROW(DecodeRecoveryState(c.damage(sound)), RecoveryFileError) << c.what;
}

TEST(RecoveryFile, FilesLiveInTheStoresRecoveryFolder) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  const fs::path folder = store.disk.folder().Store();
  // The last argument chooses the name: false gives the regNo with ".rcv", and true gives the
  // fixed "new.rcv" whatever regNo is passed, as the two checks below show.
  const fs::path stored = RecoveryFilePath(folder, "XXK-000002", false);
  const fs::path fresh = RecoveryFilePath(folder, "XXK-000004", true);
  EXPECT_EQ(stored, RecoveryFolder(folder) / "XXK-000002.rcv");
  EXPECT_EQ(fresh, RecoveryFolder(folder) / "new.rcv");
  EXPECT_TRUE(LeftRecoveryFiles(folder).empty());  // no folder yet

  // Writing a file creates the Recovery folder that was missing above.
  WriteRecoveryFile(stored, StateOf(store.dm, "XXK-000002"));
  WriteRecoveryFile(fresh, StateOf(store.dm, "XXK-000003"));
  // The vector comparison depends on order: the listing must give XXK-000002.rcv before new.rcv.
  EXPECT_EQ(LeftRecoveryFiles(folder), (std::vector<fs::path>{stored, fresh}));
  EXPECT_EQ(ReadRecoveryFile(stored).regNo, "XXK-000002");

  // Set aside: no longer offered, still there.
  const fs::path aside = SetRecoveryFileAside(fresh);
  // The returned path is not empty and names an existing file, while the listing no longer offers
  // the fresh file, so setting aside keeps the bytes out of the offered set.
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(fs::exists(aside));
  EXPECT_EQ(LeftRecoveryFiles(folder), std::vector<fs::path>{stored});

  // RemoveRecoveryFile reports true both when it deletes the file and when the file is already
  // absent.
  EXPECT_TRUE(RemoveRecoveryFile(stored));
  EXPECT_TRUE(RemoveRecoveryFile(stored));  // already gone
  EXPECT_TRUE(LeftRecoveryFiles(folder).empty());
}

TEST(RecoveryWriter, WritesTheNewestStateAndNothingAfterARemoval) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  const fs::path file = RecoveryFilePath(store.disk.folder().Store(), "XXK-000001", false);
  RecoveryWriter writer;
  // Twenty states in a row, with pages "page0" to "page19". Whatever earlier snapshots the writer
  // skips or writes, the file must hold the last one after Wait.
  for (int i = 0; i < 20; ++i) {
    RecoveryState state = StateOf(store.dm, "XXK-000001");
    state.page = "page" + std::to_string(i);
    writer.Write(file, std::move(state));
  }
  writer.Wait();
  EXPECT_EQ(ReadRecoveryFile(file).page, "page19");
  // An empty TakeFailure means no write in the batch failed.
  EXPECT_EQ(writer.TakeFailure(), "");

  // Snapshots handed over just before the removal never bring the file back.
  for (int i = 0; i < 20; ++i) writer.Write(file, StateOf(store.dm, "XXK-000001"));
  // Remove returns true, and after Wait no file exists. Writes queued for the same file before
  // Remove must therefore never run after it.
  EXPECT_TRUE(writer.Remove(file));
  writer.Wait();
  EXPECT_FALSE(fs::exists(file));
}

TEST(RecoveryWriter, ReportsAFileItCannotWrite) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  // The folder's place is taken by a file.
  std::ofstream(RecoveryFolder(store.disk.folder().Store())) << "not a folder";
  RecoveryWriter writer;
  writer.Write(RecoveryFilePath(store.disk.folder().Store(), "XXK-000001", false), StateOf(store.dm, "XXK-000001"));
  writer.Wait();
  // The failure is not thrown by Write or Wait; it comes out only through TakeFailure, as a
  // non-empty message.
  EXPECT_NE(writer.TakeFailure(), "");
}

TEST(DossierRows, ReplacedRowsAreTheStoredRowsAfterwards) {
  OpenStore store;
  ASSERT_TRUE(store.opened);
  const std::string two = testing::RegNoOf(2);
  const std::string three = testing::RegNoOf(3);
  // Dossier 3 as it was before any change, kept to show that replacing dossier 2 leaves it as it
  // was.
  const DossierRows otherBefore = StoredDossierRows(store.dm, three);
  // Dossier 2 takes dossier 3's rows, renumbered: comparison lines included.
  const DossierRows renumbered = RenumberedRows(StoredDossierRows(store.dm, three), two);
  ASSERT_FALSE(renumbered[8].rows.empty());  // NT_TBL_COMPARE_DETAIL
  // RenumberedRows rewrites the main table's REG_NO to dossier 2's number and the comparison
  // lines' REC_ID to "2".
  EXPECT_EQ(FieldText(FirstRowValue(renumbered, "NT_TBL_MAIN", "REG_NO")), two);
  EXPECT_EQ(FieldText(FirstRowValue(renumbered, "NT_TBL_COMPARE_DETAIL", "REC_ID")), "2");

  ReplaceDossierRows(store.dm, two, renumbered);
  // After the replacement, dossier 2's stored rows hash the same as the rows handed in.
  EXPECT_EQ(RowsDigest(StoredDossierRows(store.dm, two)), RowsDigest(renumbered));
  EXPECT_EQ(RowsDigest(StoredDossierRows(store.dm, three)), RowsDigest(otherBefore));  // untouched
  // Guards the test itself: if renumbering left the digest equal to dossier 3's, the two checks
  // above could not tell the dossiers apart.
  EXPECT_NE(RowsDigest(renumbered), RowsDigest(otherBefore));

  // Replacing by nothing removes the dossier from every table.
  ReplaceDossierRows(store.dm, two, {});
  EXPECT_EQ(RowCount(StoredDossierRows(store.dm, two)), 0u);
}

TEST(RecoveredDossier, ComesBackAsItselfOnlyWhenTheStoreStillHoldsWhatTheEditStartedFrom) {
  const struct {
    const char* what;
    std::function<void(TDM1&, RecoveryState&)> meanwhile;
    RecoveryTarget expected;
  } cases[] = {
      {"nothing changed", [](TDM1&, RecoveryState&) {}, RecoveryTarget::kSameDossier},
      {"never saved", [](TDM1&, RecoveryState& s) { s.newDossier = true; }, RecoveryTarget::kNewDossier},
      {"deleted meanwhile", [](TDM1& dm, RecoveryState& s) { ReplaceDossierRows(dm, s.regNo, {}); },
       RecoveryTarget::kNewDossier},
      {"a contact changed meanwhile",
       [](TDM1& dm, RecoveryState& s) {
         DossierRows rows = StoredDossierRows(dm, s.regNo);
         // Changes one value in the first row of table index 3, so the stored digest no longer
         // matches the state's.
         rows[3].rows.front()[3] = Value("changed");  // NT_TBL_COMPANY
         ReplaceDossierRows(dm, s.regNo, rows);
       },
       RecoveryTarget::kNewDossier},
      {"a cost line added meanwhile",
       [](TDM1& dm, RecoveryState& s) {
         DossierRows rows = StoredDossierRows(dm, s.regNo);
         // Duplicating the first row adds a row without any new value; the digest must still
         // change.
         rows[8].rows.push_back(rows[8].rows.front());  // NT_TBL_COMPARE_DETAIL
         ReplaceDossierRows(dm, s.regNo, rows);
       },
       RecoveryTarget::kNewDossier},
  };
  // Each case gets a fresh store, so one case's changes never reach the next. The state is taken
  // before meanwhile runs, so its storedDigest belongs to the untouched dossier, and only "nothing
  // changed" may keep kSameDossier.
  for (const auto& c : cases) {
    OpenStore store;
    ASSERT_TRUE(store.opened);
    RecoveryState state = StateOf(store.dm, testing::RegNoOf(2));
    c.meanwhile(store.dm, state);
    EXPECT_EQ(TargetOf(store.dm, state), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tessaline::store
