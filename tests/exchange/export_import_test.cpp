// Export of a full dossier and its import into another program folder,
// through the real store, archive layer and files.
#include <gtest/gtest.h>

#include "archive/archive_file.h"
#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "dossier/testing/store_generator.h"
#include "exchange/exchange_tables.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "store/registration_numbers.h"
#include "store/value_ops.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

using exchange::ExportResult;
using exchange::ImportResult;

constexpr const char* kSource = "XXK-000012";
const char* const kSlots[] = {"A", "B", "S", "T", "G", "H", "I"};

// The source holds 12 dossiers, the 12th full; the target 40 generated ones.
class ExportImport : public ::testing::Test {
 protected:
  // Export acts on whichever dossier is selected in the source, so this selection has to come
  // before any call to Export.
  void SetUp() override { source_.Select(kSource); }

  // The save dialog is scripted first so that ExportCurrentDossier writes to this scratch path.
  // EXPECT_EQ is used rather than an assertion, so a failed export still returns the path, and the
  // steps that read it fail afterwards.
  fs::path Export(const std::string& name = "out.lzh") {
    const fs::path target = scratch_ / name;
    source_.dialogs().ChooseSave(target);
    // The callback given as the third service answers false on every call.
    exchange::ExportServices services{source_.messages(), source_.dialogs(), [] { return false; }};
    EXPECT_EQ(exchange::ExportCurrentDossier(source_.dm(), services), ExportResult::kExported);
    return target;
  }

  exchange::ImportOutcome Import(const fs::path& archive) {
    // The import writes into the target's store, and its messages go to the target's recorder,
    // never the source's.
    return exchange::ImportArchive(target_.dm(), archive, target_.messages());
  }

  // Members are built in declaration order, so scratch_ exists before either folder. They are
  // destroyed in reverse order.
  ScratchFolder scratch_;
  ExchangeFolder source_{12, 12};
  ExchangeFolder target_{40};
};

// Fields that import gives new values, per table.
bool IsNewKey(const std::string& table, const std::string& field) {
  // Every table gets the new registration number.
  if (field == "REG_NO") return true;
  // REC_ID is renumbered only in the company table and in the tables whose names start with
  // NT_TBL_COMPARE. In every other table it must arrive unchanged.
  if (field == "REC_ID") return table == "NT_TBL_COMPANY" || table.starts_with("NT_TBL_COMPARE");
  if (table == "NT_TBL_COMPANY" && field == "SALES_ORDER_OTHER") return true;  // renumbered
  // The picture file name carries the dossier number, so it is the last renamed field. Anything
  // that falls through to here keeps its value.
  return table == "NT_TBL_INFO_IMAGES" && field == "IMAGES_FILE";
}

TEST_F(ExportImport, AFullDossierArrivesWithNewKeysAndItsPictures) {
  const fs::path archive = Export();
  // Asserted first so that back() is never called on an empty list.
  ASSERT_FALSE(source_.messages().Shown().empty());
  // The information message names the folder with a trailing slash, then the file name.
  EXPECT_EQ(source_.messages().Shown().back(),
            (Message{"Tessaline", "\"" + scratch_.path().string() + "/\"にファイル\"out.lzh\"をエクスポートしました。",
                     MessageIcon::Information, kOk}));
  // Export must leave nothing behind in the source's temporary folder.
  EXPECT_TRUE(FilesIn(source_.folder().Temp()).empty());

  const exchange::ImportOutcome imported = Import(archive);
  // On failure, the last message shown is streamed into the report.
  ASSERT_EQ(imported.result, ImportResult::kImported) << (target_.messages().Shown().empty() ? "" : target_.messages().Shown().back().text);
  // The target holds 40 dossiers, so the next number is 41.
  EXPECT_EQ(imported.regNo, "XXK-000041");
  // The streamed front() is evaluated only when the expectation fails, that is, only when at least
  // one message exists.
  EXPECT_TRUE(target_.messages().Shown().empty()) << target_.messages().Shown().front().text;
  EXPECT_TRUE(FilesIn(target_.folder().Temp()).empty());
  EXPECT_EQ(target_.dm().main().fieldText("REG_NO"), "XXK-000041");

  // Through the files: what was written is what the store opens with.
  target_.Reopen();
  // Comparison-keyed tables are looked up by REC_ID, using the number without prefix and zeros (12
  // before, 41 after). Every other table is looked up by REG_NO.
  for (const exchange::ExchangeTable& exchanged : exchange::ExchangeTables()) {
    const std::string& name = exchanged.name;
    const char* key = exchanged.keyedByComparison ? "REC_ID" : "REG_NO";
    const auto before = RowsOf(source_.dm().table(name), key, exchanged.keyedByComparison ? "12" : kSource);
    const auto after = RowsOf(target_.dm().table(name), key, exchanged.keyedByComparison ? "41" : "XXK-000041");
    ASSERT_EQ(after.size(), before.size()) << name;
    // Checking against the generator's row counts rules out a pass in which both sides are empty.
    ASSERT_EQ(after.size(), static_cast<std::size_t>(FullDossierRowCounts().at(name))) << name;
    const store::Table& table = target_.dm().table(name);
    for (std::size_t r = 0; r < after.size(); ++r) {
      for (int f = 0; f < table.fieldCount(); ++f) {
        const std::string& field = table.fields()[static_cast<std::size_t>(f)].name;
        const auto i = static_cast<std::size_t>(f);
        // Unchanged fields are compared row r against row r. This relies on RowsOf giving both
        // stores' rows in the same order.
        if (!IsNewKey(name, field)) {
          EXPECT_EQ(after[r][i], before[r][i]) << name << "." << field << " row " << r;
        } else if (field == "REG_NO") {
          EXPECT_EQ(after[r][i].bytes(), "XXK-000041") << name;
        } else if (field == "REC_ID") {
          // Company rows are renumbered from 1 in row order, so row 0 becomes "1". Comparison rows
          // take the new dossier number, 41. IMAGES_FILE has no branch here and is checked below
          // instead.
          EXPECT_EQ(store::FieldText(after[r][i]), name == "NT_TBL_COMPANY" ? std::to_string(r + 1) : "41") << name;
        } else if (field == "SALES_ORDER_OTHER") {
          // SALES_ORDER_OTHER is renumbered 1, 2, … in row order, like the company REC_ID.
          EXPECT_EQ(store::FieldText(after[r][i]), std::to_string(r + 1)) << name;
        }
      }
    }
  }
  // The stamps of the export travel with the dossier.
  const auto main = RowsOf(target_.dm().table("NT_TBL_MAIN"), "REG_NO", "XXK-000041");
  // REG_VERSION is read from the reopened store's main row and must still be 7800 after the
  // import.
  EXPECT_EQ(store::FieldText(main[0][static_cast<std::size_t>(target_.dm().table("NT_TBL_MAIN").requireField("REG_VERSION"))]),
            "7800");

  // Pictures renamed to the new number, "…S.JPG" stored as "…S.jpg".
  const auto pictures = RowsOf(target_.dm().table("NT_TBL_INFO_IMAGES"), "REG_NO", "XXK-000041");
  const int fileField = target_.dm().table("NT_TBL_INFO_IMAGES").requireField("IMAGES_FILE");
  // pictures[i] is paired with kSlots[i], so the picture rows must come back in slot order.
  for (std::size_t i = 0; i < std::size(kSlots); ++i) {
    const std::string slot = kSlots[i];
    EXPECT_EQ(pictures[i][static_cast<std::size_t>(fileField)].bytes(), "XXK-000041" + slot + ".jpg");
    // Only the source's S picture has an upper-case extension. Its bytes must match the lower-case
    // file in the target.
    const fs::path from = source_.folder().Images() / (std::string(kSource) + slot + (slot == "S" ? ".JPG" : ".jpg"));
    EXPECT_EQ(store::ReadWholeFile(target_.folder().Images() / ("XXK-000041" + slot + ".jpg")),
              store::ReadWholeFile(from))
        << slot;
  }
}

TEST_F(ExportImport, ImportingTwiceGivesTwoDossiersEachWithItsPictures) {
  const fs::path archive = Export();
  // Each import takes the next free number: 41 first, then 42.
  EXPECT_EQ(Import(archive).regNo, "XXK-000041");
  EXPECT_EQ(Import(archive).regNo, "XXK-000042");
  for (const char* regNo : {"XXK-000041", "XXK-000042"}) {
    EXPECT_EQ(RowsOf(target_.dm().table("NT_TBL_MAIN"), "REG_NO", regNo).size(), 1U) << regNo;
    // The comparison key is the number without its prefix. substr(4) of "XXK-000042" is "000042",
    // stoi gives 42, and to_string gives "42". Each copy must keep all six detail rows.
    EXPECT_EQ(RowsOf(target_.dm().table("NT_TBL_COMPARE_DETAIL"), "REC_ID", std::to_string(std::stoi(std::string(regNo).substr(4)))).size(),
              6U);
    for (const char* slot : kSlots)
      EXPECT_TRUE(fs::exists(target_.folder().Images() / (std::string(regNo) + slot + ".jpg"))) << regNo << slot;
  }
}

TEST_F(ExportImport, APictureRowWithoutItsFileIsDropped) {
  // Export refuses such a dossier; an archive made otherwise may still lack the file.
  const fs::path unpacked = scratch_ / "unpacked";
  // Export's archive is unpacked with the project's extractor, so the folder holds exactly the
  // exported members.
  archive::ExtractLhaArchive(Export(), unpacked, {});
  // The T picture is removed while its picture row stays in the staged table.
  fs::remove(unpacked / (std::string(kSource) + "T.jpg"));
  // PackFolder makes the altered archive that the import reads.
  PackFolder(unpacked, scratch_ / "without-t.lzh");
  const exchange::ImportOutcome imported = Import(scratch_ / "without-t.lzh");
  ASSERT_EQ(imported.result, ImportResult::kImported);
  std::vector<std::string> types;
  const auto& table = target_.dm().table("NT_TBL_INFO_IMAGES");
  for (const store::Row& row : RowsOf(target_.dm().table("NT_TBL_INFO_IMAGES"), "REG_NO", imported.regNo))
    types.emplace_back(row[static_cast<std::size_t>(table.requireField("IMAGES_TYPE"))].bytes());
  // The T row is gone, and the remaining rows keep their slot order.
  EXPECT_EQ(types, (std::vector<std::string>{"A", "B", "S", "G", "H", "I"}));
}

TEST_F(ExportImport, TheArchiveHoldsTheTableFilesAndPicturesUnderBareNames) {
  // A left-over picture file of the dossier travels as well.
  store::WriteFileAtomically(source_.folder().Images() / (std::string(kSource) + "old.txt"), "left over");
  const fs::path archive = Export();
  std::vector<std::string> names;
  // Only the last path component is kept, so member names are compared without any folder part.
  for (const archive::LhaMember& member : archive::ListLhaArchive(archive)) names.push_back(member.path.components.back());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const exchange::ExchangeTable& table : exchange::ExchangeTables()) expected.push_back(table.name + ".Cds");
  // The S picture keeps its upper-case extension inside the archive; the renaming to lower case
  // happens only on import.
  for (const char* slot : kSlots) expected.push_back(std::string(kSource) + slot + (slot == std::string("S") ? ".JPG" : ".jpg"));
  expected.push_back(std::string(kSource) + "old.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(ExportImport, AnArchiveWithoutTheFreeItemsTableIsImported) {
  const fs::path archive = Export();
  const fs::path unpacked = scratch_ / "unpacked";
  archive::ExtractLhaArchive(archive, unpacked, {});
  fs::remove(unpacked / "NT_TBL_DETAIL_FREE.Cds");
  // Repacked directly with TArchiveFile rather than PackFolder. The "*.*" pattern takes every file
  // left in the unpacked folder.
  archive::TArchiveFile repack;
  repack.SetFileName((scratch_ / "nofree.lzh").string());
  const archive::FileList files = {(unpacked / "*.*").string()};
  // PackFiles returns 0 on success.
  ASSERT_EQ(repack.PackFiles(nullptr, "", &files), 0);
  const exchange::ImportOutcome imported = Import(scratch_ / "nofree.lzh");
  ASSERT_EQ(imported.result, ImportResult::kImported);
  // A missing free-items table gives no free rows, while the detail table still brings its one
  // row.
  EXPECT_TRUE(RowsOf(target_.dm().table("NT_TBL_DETAIL_FREE"), "REG_NO", imported.regNo).empty());
  EXPECT_EQ(RowsOf(target_.dm().table("NT_TBL_DETAIL"), "REG_NO", imported.regNo).size(), 1U);
}

}  // namespace
}  // namespace tessaline::test
