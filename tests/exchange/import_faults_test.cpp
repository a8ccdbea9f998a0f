// Imports that must change nothing: refused data, other-edition data the
// user declines, a failure at any table, a failed write, hostile archives.
#include <algorithm>
#include <cctype>
#include <functional>

#include <gtest/gtest.h>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "dossier/testing/older_versions.h"
#include "exchange/exchange_tables.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "store/store_files.h"
#include "store/value_ops.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

using exchange::ImportResult;

// Everything of the target folder an import may not change on failure.
struct Snapshot {
  // Each map is keyed by file name and holds that file's contents, one map for the store folder
  // and one for the images folder.
  std::map<std::string, std::string> store, images;
  // The row count of each exchange table, keyed by table name.
  std::map<std::string, std::size_t> rows;
  // The defaulted equality compares all three maps, so a single changed byte, file or row count
  // makes snapshots differ.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(ExchangeFolder& folder) {
  // The aggregate fills store, then images, and leaves rows empty; the loop below then fills rows.
  Snapshot s{FilesIn(folder.folder().Store()), FilesIn(folder.folder().Images()), {}};
  for (const exchange::ExchangeTable& table : exchange::ExchangeTables())
    s.rows[table.name] = folder.dm().table(table.name).rowCount();
  return s;
}

class ImportFaults : public ::testing::Test {
 protected:
  // One export of dossier 12 and its unpacked copy serve every test. The target snapshot is taken
  // before any import, so each test compares against a store nothing has touched.
  void SetUp() override {
    source_.Select("XXK-000012");
    source_.dialogs().ChooseSave(scratch_ / "out.lzh");
    exchange::ExportServices services{source_.messages(), source_.dialogs(), [] { return false; }};
    ASSERT_EQ(exchange::ExportCurrentDossier(source_.dm(), services), exchange::ExportResult::kExported);
    // Every broken archive below starts as a copy of this unpacked folder.
    archive::ExtractLhaArchive(scratch_ / "out.lzh", unpacked(), {});
    before_ = Take(target_);
  }
  fs::path unpacked() const { return scratch_ / "unpacked"; }

  exchange::ImportOutcome Import(const fs::path& archive) {
    return exchange::ImportArchive(target_.dm(), archive, target_.messages());
  }
  // Tests that change the target before importing must retake before_ first, as the failed-write
  // test does, or this comparison reports their own change.
  void ExpectNothingChanged(const std::string& what) {
    EXPECT_TRUE(Take(target_) == before_) << what;
    // An import that fails must also clear its staged files from Temp.
    EXPECT_TRUE(FilesIn(target_.folder().Temp()).empty()) << what;
  }

  ScratchFolder scratch_;
  ExchangeFolder source_{12, 12};
  ExchangeFolder target_{40};
  Snapshot before_;
};

TEST_F(ImportFaults, ADamagedOrTooWideTableAnywhereLeavesTheStoreAndPicturesAsTheyWere) {
  const Message notOurData{"注意", "新技術データではありません。", MessageIcon::Warning, kOk};
  for (const exchange::ExchangeTable& table : exchange::ExchangeTables()) {
    // Each table is tried once unreadable (true) and once readable but one field wider (false).
    for (const bool damaged : {true, false}) {
      // Picture rows are taken by field name: a wider table is no fault there.
      if (!damaged && table.newKeys == exchange::NewKeys::kPictureRows) continue;
      const std::string what = (damaged ? "damaged-" : "wider-") + table.name;
      const fs::path folder = scratch_ / what;
      fs::copy(unpacked(), folder);
      if (damaged) {
        // Text where a table file should be makes the read fail. That is refused with the
        // not-our-data warning before any table is written.
        store::WriteFileAtomically(folder / (table.name + ".Cds"), "this is no table file");
      } else {
        // Readable, so it fails only when its rows are appended, after the tables before it.
        ChangeStagedTable(folder, table.name, [](store::Table& staged) {
          // The last field definition is copied under a new name, so the staged table has one more
          // field than the store's table.
          std::vector<store::FieldDef> extra = {staged.fields().back()};
          extra.back().name = "EXTRA_FIELD";
          staged.appendFields(extra);
        });
      }
      PackFolder(folder, scratch_ / (what + ".lzh"));
      // The count is taken before the import, so exactly one new message is expected from it.
      const std::size_t shown = target_.messages().Shown().size();
      // Unreadable data is refused up front. A wider table is read and fails only when its rows
      // are appended, after earlier tables were already written, so everything written must be
      // taken back.
      EXPECT_EQ(Import(scratch_ / (what + ".lzh")).result, damaged ? ImportResult::kRefused : ImportResult::kFailed)
          << what;
      ASSERT_EQ(target_.messages().Shown().size(), shown + 1) << what;
      if (damaged) {
        EXPECT_EQ(target_.messages().Shown().back(), notOurData) << what;
      } else {
        EXPECT_EQ(target_.messages().Shown().back().icon, MessageIcon::Error) << what;
      }
      // Both variants must leave the store files, pictures, row counts and Temp exactly as SetUp
      // found them.
      ExpectNothingChanged(what);
    }
  }
  // The store still takes the archive afterwards, with the number the failures did not use up.
  EXPECT_EQ(Import(scratch_ / "out.lzh").result, ImportResult::kImported);
}

TEST_F(ImportFaults, AnArchiveOfOtherThanOneDossierIsRefused) {
  // Builds a change that copies the first row, sets one field to another value and appends the
  // copy. The staged table then gains a row that belongs elsewhere.
  const auto firstRowChanged = [](const char* field, store::Value value) {
    return [field, value](store::Table& staged) {
      // An ASSERT inside the lambda leaves only the lambda, and the case goes on to the import.
      ASSERT_GT(staged.rowCount(), 0U) << staged.name();
      store::Row row = staged.row(staged.rowIds().front());
      row[static_cast<std::size_t>(staged.requireField(field))] = value;
      staged.appendRow(row);
    };
  };
  struct Case {
    const char* what;
    const char* table;  // the staged table changed; none: the store's own files
    std::function<void(store::Table&)> change;
  };
  // Each case stages an archive that holds something other than exactly one dossier, and each must
  // be refused like foreign data.
  const Case cases[] = {
      {"every dossier of a store", nullptr, {}},
      {"no main row", "NT_TBL_MAIN", [](store::Table& staged) { staged.removeAllRows(); }},
      {"two main rows", "NT_TBL_MAIN", firstRowChanged("REG_NO", store::Value(std::string("XXK-000013")))},
      {"a contact of another dossier", "NT_TBL_COMPANY",
       firstRowChanged("REG_NO", store::Value(std::string("XXK-000099")))},
      {"a cost line of another comparison", "NT_TBL_COMPARE_DETAIL",
       firstRowChanged("REC_ID", store::Value(std::int64_t{99}))},
  };
  for (const Case& c : cases) {
    const fs::path folder = scratch_ / c.what;
    // With no table named, the store's own table files are copied under their staging names, so
    // the archive holds all 12 dossiers.
    if (c.table == nullptr) {
      fs::create_directories(folder);
      // The store's file is looked up as ".cds"; FindExistingFile locates the file whatever case
      // it is stored in.
      for (const exchange::ExchangeTable& table : exchange::ExchangeTables())
        fs::copy_file(store::FindExistingFile(source_.folder().Store(), table.name + ".cds"),
                      folder / exchange::StagingFileName(table.name));
    } else {
      fs::copy(unpacked(), folder);
      ChangeStagedTable(folder, c.table, c.change);
    }
    PackFolder(folder, scratch_ / (std::string(c.what) + ".lzh"));
    const std::size_t shown = target_.messages().Shown().size();
    // Every case must be refused with the same warning and must leave the target untouched.
    EXPECT_EQ(Import(scratch_ / (std::string(c.what) + ".lzh")).result, ImportResult::kRefused) << c.what;
    ASSERT_EQ(target_.messages().Shown().size(), shown + 1) << c.what;
    EXPECT_EQ(target_.messages().Shown().back(),
              (Message{"注意", "新技術データではありません。", MessageIcon::Warning, kOk}))
        << c.what;
    ExpectNothingChanged(c.what);
  }
}

TEST_F(ImportFaults, OnlyThePicturesOfPictureRowsAreTaken) {
  const fs::path folder = scratch_ / "stray";
  fs::copy(unpacked(), folder);
  // Picture names without a picture row: another number on a used slot, and an unknown slot.
  store::WriteFileAtomically(folder / "KTK-123456A.jpg", "stray A");
  store::WriteFileAtomically(folder / "XXK-000012Q.jpg", "stray Q");
  PackFolder(folder, scratch_ / "stray.lzh");
  const exchange::ImportOutcome outcome = Import(scratch_ / "stray.lzh");
  ASSERT_EQ(outcome.result, ImportResult::kImported);
  // Expected means the pictures already present plus every source picture renamed to the new
  // number.
  std::map<std::string, std::string> expected = before_.images;
  for (const auto& [name, bytes] : FilesIn(unpacked())) {
    if (!name.starts_with("XXK-000012")) continue;
    // "XXK-000012" is ten characters, so "XXK-000012S.JPG" becomes the new number followed by
    // "S.JPG".
    std::string renamed = outcome.regNo + name.substr(10);
    // The last four characters are lowered, turning ".JPG" into ".jpg", which matches how import
    // stores it.
    std::transform(renamed.end() - 4, renamed.end(), renamed.end() - 4, [](char c) { return std::tolower(c); });
    expected[renamed] = bytes;
  }
  // Seven new pictures, one per slot. A stray that had been taken would make this eight or nine.
  EXPECT_EQ(expected.size(), before_.images.size() + 7U);
  EXPECT_EQ(FilesIn(target_.folder().Images()), expected);
}

TEST_F(ImportFaults, AFailedWriteTakesBackTheTablesAlreadyReplaced) {
  // The last file of the batch cannot be put in place.
  fs::create_directories(target_.folder().Images() / "XXK-000041I.jpg");
  // Retaken so that the directory just made counts as part of the unchanged state.
  before_ = Take(target_);
  EXPECT_EQ(Import(scratch_ / "out.lzh").result, ImportResult::kFailed);
  EXPECT_EQ(target_.messages().Shown().back().icon, MessageIcon::Error);
  ExpectNothingChanged("write failure");
  // Reopening reads the files from disk, so the rollback is checked there as well as in memory.
  target_.Reopen();
  ExpectNothingChanged("write failure, reopened");
}

struct StagedCase {
  const char* what;
  const char* regNo;
  // The version value stored with the staged dossier files.
  double version;
  // Answers queued for the questions the import asks, in order.
  std::vector<MessageButton> answers;
  ImportResult result;
  std::vector<std::string> texts;  // the messages shown, in order
};

TEST_F(ImportFaults, OtherEditionAndNewerDataAreAskedOrRefused) {
  const std::string question =
      "指定されたデータはBriselのデータではありません。\r\nBriselのデータとして取り込みますか？";
  const std::string notice =
      "指定されたデータをBriselのデータに変換して、データの取り込みを行います。\r\n以下の項目については再度入力して"
      "下さい。\r\n\r\n・分類\r\n・施工上・使用上の条件\r\n・評価・証明\r\n・施工実績";
  const std::string newer = "このデータを取り込めません。\r\nTessalineのバージョンアップを行って下さい。";
  // Numbers with the "XX-" prefix mark the other edition. A version of 7900 is newer than the
  // export's 7800. The imported case comes last, so the refused ones leave the target as SetUp
  // found it.
  const StagedCase cases[] = {
      {"other edition, No", "XX-000003", 7800, {kNo}, ImportResult::kRefused, {question}},
      {"newer version", "XXK-000005", 7900, {}, ImportResult::kRefused, {newer}},
      {"other edition, Yes", "XX-000003", 7800, {kYes}, ImportResult::kImported, {question, notice}},
  };
  for (const StagedCase& c : cases) {
    const fs::path folder = scratch_ / c.what;
    fs::create_directories(folder);
    // The dossier files are generated with the case's number and version.
    store::testing::WriteDossierFiles(folder, {}, c.regNo, store::Value(c.version));
    // Each generated file is renamed to its stem plus ".Cds", the name the archive members carry.
    for (const auto& entry : fs::directory_iterator(folder))
      fs::rename(entry.path(), folder / (entry.path().stem().string() + ".Cds"));
    PackFolder(folder, scratch_ / (std::string(c.what) + ".lzh"));
    // Answers are queued before the import so its question finds them waiting.
    for (MessageButton answer : c.answers) target_.messages().Answer(answer);
    const std::size_t shown = target_.messages().Shown().size();
    const exchange::ImportOutcome outcome = Import(scratch_ / (std::string(c.what) + ".lzh"));
    EXPECT_EQ(outcome.result, c.result) << c.what;
    std::vector<std::string> texts;
    // Only the messages shown by this import are collected.
    for (std::size_t i = shown; i < target_.messages().Shown().size(); ++i)
      texts.push_back(target_.messages().Shown()[i].text);
    EXPECT_EQ(texts, c.texts) << c.what;
    if (c.result != ImportResult::kImported) {
      ExpectNothingChanged(c.what);
      continue;
    }
    // What does not apply to this edition is gone; the rest came along.
    store::TDM1& dm = target_.dm();
    // 41, because the refused cases before it used up no number.
    EXPECT_EQ(outcome.regNo, "XXK-000041");
    EXPECT_TRUE(RowsOf(dm.table("PL_TBL_PROJECT_MOC"), "REG_NO", outcome.regNo).empty());
    EXPECT_TRUE(RowsOf(dm.table("PL_TBL_PROJECT_PRIVATE"), "REG_NO", outcome.regNo).empty());
    EXPECT_TRUE(RowsOf(dm.table("NT_TBL_CONST_CONDITION"), "REG_NO", outcome.regNo).empty());
    EXPECT_FALSE(RowsOf(dm.table("NT_TBL_COMPANY"), "REG_NO", outcome.regNo).empty());
    const auto detail = RowsOf(dm.table("NT_TBL_DETAIL"), "REG_NO", outcome.regNo);
    ASSERT_EQ(detail.size(), 1U);
    const auto field = [&](const char* table, const store::Row& row, const char* name) {
      return store::FieldText(row[static_cast<std::size_t>(dm.table(table).requireField(name))]);
    };
    // The converted detail row has EVALUATE_MOC_NO cleared and RESULTS_MOC set to 0.
    EXPECT_EQ(field("NT_TBL_DETAIL", detail[0], "EVALUATE_MOC_NO"), "");
    EXPECT_EQ(field("NT_TBL_DETAIL", detail[0], "RESULTS_MOC"), "0");
    const auto main = RowsOf(dm.table("NT_TBL_MAIN"), "REG_NO", outcome.regNo);
    EXPECT_EQ(field("NT_TBL_MAIN", main[0], "LEVEL1_COMBO"), "");
  }
}

TEST_F(ImportFaults, HostileAndForeignArchivesWriteNothing) {
  // The good archive's bytes are the source of the truncated case.
  const Bytes good = ReadBytes(scratch_ / "out.lzh");
  const Bytes table = ReadBytes(unpacked() / "NT_TBL_MAIN.Cds");
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"climbing out", ArchiveOf({Level0Member("..\\..\\NT_TBL_MAIN.Cds", table)})},
      {"absolute", ArchiveOf({Level0Member("/tmp/NT_TBL_MAIN.Cds", table)})},
      {"symbolic link", ArchiveOf({Level2Member("-lhd-", {}, 0,
                                                {{0x01, "NT_TBL_MAIN.Cds|/etc/passwd"}, {0x50, std::string("\xFF\xA1", 2)}})})},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"a picture", ReadBytes(FixtureDir() / "inputs/photo.jpg")},
      {"empty", Bytes{}},
      {"text", ToBytes("NT_TBL_MAIN,REG_NO\r\n")},
      {"other files only", ArchiveOf({Level0Member("readme.txt", ToBytes("hello"))})},
  };
  for (const auto& [what, bytes] : cases) {
    const fs::path archive = scratch_ / "hostile" / (what + ".lzh");
    WriteBytes(archive, bytes);
    // The hostile folder is listed before the import, so any file written beside the archive is
    // caught.
    const auto outside = FilesIn(scratch_ / "hostile");
    const std::size_t shown = target_.messages().Shown().size();
    // Any result other than imported is accepted; the message check below narrows it.
    EXPECT_NE(Import(archive).result, ImportResult::kImported) << what;
    ASSERT_EQ(target_.messages().Shown().size(), shown + 1) << what;
    const Message& told = target_.messages().Shown().back();
    // Either the not-our-data warning or some error message is acceptable.
    EXPECT_TRUE(told.text == "新技術データではありません。" || told.icon == MessageIcon::Error) << what << told.text;
    ExpectNothingChanged(what);
    EXPECT_EQ(FilesIn(scratch_ / "hostile"), outside) << what;
    // No case may create a file at the absolute path named in the archive.
    EXPECT_FALSE(fs::exists("/tmp/NT_TBL_MAIN.Cds")) << what;
  }
}

TEST_F(ImportFaults, LeftOversInTempCannotPassTheStagingCheck) {
  // An earlier failure left table files behind; the archive holds none.
  for (const std::string& file : exchange::RequiredStagingFiles())
    fs::copy_file(unpacked() / file, target_.folder().Temp() / file);
  const fs::path folder = scratch_ / "older";
  fs::create_directories(folder);
  // The archive holds only a legacy record file, so the staging check must not be satisfied by
  // what was already in Temp.
  store::WriteFileAtomically(folder / "NewTech.nt6", "legacy records");
  PackFolder(folder, scratch_ / "older.lzh");
  EXPECT_EQ(Import(scratch_ / "older.lzh").result, ImportResult::kRefused);
  EXPECT_EQ(target_.messages().Shown().back(),
            (Message{"注意",
                     "このファイルは旧バージョンの新技術データです。\r\n\r\n旧バージョンの新技術データを取り込む場合は、"
                     "「NewTech.lzh」を解凍後、再度取り込みボタンを押して下さい。\r\nその際、ファイルの種類を「旧新技術"
                     "データ」に変更し、「NewTech.nt6」を取り込んで下さい。",
                     MessageIcon::Warning, kOk}));
  // ExpectNothingChanged also demands an empty Temp, so this import must remove the planted files,
  // not just ignore them.
  ExpectNothingChanged("left-overs");
}

}  // namespace
}  // namespace tessaline::test
