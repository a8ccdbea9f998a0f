// Registration numbers from the table files and within a run, child ids,
// comparison ids and picture slot letters.
#include "store/registration_numbers.h"

#include <gtest/gtest.h>

#include "store/data_module.h"
#include "store/value_ops.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

using testing::ProgramFolderOnDisk;
using testing::WriteTable;

// With no dossier rows on disk the first number is XXK-000001, and NewRegNo leaves the main cursor
// inserting.
TEST(NewRegNo, EmptyStoreStartsAtOne) {
  ProgramFolderOnDisk disk(0);
  test::ScriptedMessages messages;
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_EQ(dm.NewRegNo(), "XXK-000001");
  EXPECT_EQ(dm.main().state(), CursorState::kInsert);
}

TEST(NewRegNo, ScansEveryDossierFileAndCountsOnWithinTheRun) {
  ProgramFolderOnDisk disk(0);
  // Of these only 7 counts: a THK number and the XXK number containing a letter are passed over.
  WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN",
             {{{"REG_NO", "XXK-000007"}}, {{"REG_NO", "THK-000123"}}, {{"REG_NO", "XXK-0A0900"}}});
  // Only in a table scanned late, in lower case.
  std::filesystem::remove(disk.store("NT_TBL_INFO_IMAGES.cds"));
  // The lower-case "xxk-000010" in a lower-case file still counts, which raises the highest number
  // to 10 and the next to 11.
  WriteTable(disk.store("nt_tbl_info_images.cds"), "NT_TBL_INFO_IMAGES", {{{"REG_NO", "xxk-000010"}}});
  // A table that is not scanned.
  WriteTable(disk.store("NT_TBL_COMPARE_DETAIL.cds"), "NT_TBL_COMPARE_DETAIL", {{{"REC_ID", 500}}});
  test::ScriptedMessages messages;
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_EQ(dm.NewRegNo(), "XXK-000011");
  // The new number is posted only to the cursor, yet the next one is 12, while HighestStoredRegNo,
  // which reads the files alone, still sees 10.
  dm.main().setValue("REG_NO", Value("XXK-000011"));
  dm.main().post();
  // The files were not written in between.
  EXPECT_EQ(dm.NewRegNo(), "XXK-000012");
  EXPECT_EQ(HighestStoredRegNo(disk.folder().Store()), 10);
}

TEST(GetMaxID, OneAboveTheLargestIdTheCursorShows) {
  ProgramFolderOnDisk disk(0);
  WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", "XXK-000001"}}, {{"REG_NO", "XXK-000002"}}});
  // For XXK-000001 the ids are 1, 5, 2 and one row without an id, so the next is "6"; id 9 belongs
  // to a dossier that is not in the main table and is never shown.
  WriteTable(disk.store("NT_TBL_COMPANY.cds"), "NT_TBL_COMPANY",
             {{{"REC_ID", 1}, {"REG_NO", "XXK-000001"}},
              {{"REC_ID", 5}, {"REG_NO", "XXK-000001"}},
              {{"REC_ID", 2}, {"REG_NO", "XXK-000001"}},
              {{"REG_NO", "XXK-000001"}},
              {{"REC_ID", 9}, {"REG_NO", "XXK-000003"}}});
  WriteTable(disk.store("NT_TBL_COMPARE_MAIN.cds"), "NT_TBL_COMPARE_MAIN", {{{"REC_ID", 1}, {"REG_NO", "XXK-000001"}}});
  std::vector<std::vector<std::pair<const char*, Value>>> lines;
  // Lines of type "0" with ORD 1 to 3 appear under DETAIL1, giving "4"; lines of type "1" with ORD
  // 1 and 2 appear under DETAIL2, giving "3".
  for (int ord : {1, 2, 3}) lines.push_back({{"REC_ID", 1}, {"ORD", ord}, {"RECORD_TYPE", "0"}});
  for (int ord : {1, 2}) lines.push_back({{"REC_ID", 1}, {"ORD", ord}, {"RECORD_TYPE", "1"}});
  WriteTable(disk.store("NT_TBL_COMPARE_DETAIL.cds"), "NT_TBL_COMPARE_DETAIL", lines);
  test::ScriptedMessages messages;
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  dm.main().first();
  EXPECT_EQ(GetMaxID(dm.cursor("NT_TBL_COMPANY"), 1), "6");
  EXPECT_EQ(GetMaxID(dm.cursor("NT_TBL_COMPARE_DETAIL1"), 2), "4");
  EXPECT_EQ(GetMaxID(dm.cursor("NT_TBL_COMPARE_DETAIL2"), 2), "3");
  // The second dossier has no child rows, so the next id starts at "1".
  dm.main().next();
  EXPECT_EQ(GetMaxID(dm.cursor("NT_TBL_COMPANY"), 1), "1");
  EXPECT_EQ(GetMaxID(dm.cursor("NT_TBL_COMPARE_DETAIL1"), 2), "1");
}

TEST(Identifiers, ComparisonIdAndPictureSlot) {
  // Leading and trailing blanks are ignored, and a letter among the digits gives no id.
  EXPECT_EQ(ComparisonIdOf("XXK-000001"), 1);
  EXPECT_EQ(ComparisonIdOf(" XXK-001230 "), 1230);
  EXPECT_EQ(ComparisonIdOf("TH-0000457"), 457);  // two-letter prefix: the hyphen's place holds a digit
  EXPECT_EQ(ComparisonIdOf("XXK-00A001"), std::nullopt);
  EXPECT_EQ(ComparisonIdOf(""), std::nullopt);

  struct Case {
    const char* name;
    const char* letter;
  };
  // The slot letter follows the number and precedes the first dot; a lower-case prefix, a name
  // without a number or a name without an extension gives "".
  for (const Case& c : {Case{"XXK-000001S.gif", "S"}, Case{"TH-000001A.jpg", "A"}, Case{"HKK-000001I.x.jpg", "I"},
                        Case{"photo.jpg", ""}, Case{"xxk-000001A.jpg", ""}, Case{"XXK-000001A", ""}})
    EXPECT_EQ(PictureTypeOfFile(c.name), c.letter) << c.name;
}

}  // namespace
}  // namespace tessaline::store
