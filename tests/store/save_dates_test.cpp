// The dates of the last saves kept beside the table files: what is recorded
// is read back, what is not a number and a date is passed over, and a
// dossier forgotten leaves the others.
#include "store/save_dates.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

namespace fs = std::filesystem;

// An empty folder of the test's own, removed after it.
class SaveDatesTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  const fs::path& folder_ = dir_.path();
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST_F(SaveDatesTest, ReadPassesOverWhatIsNotANumberAndADate) {
  EXPECT_TRUE(ReadSaveDates(folder_).empty());  // no file yet
  WriteText(folder_ / kSaveDatesFile,
            "XXK-000001\t2024/05/01 09:30\n"
            "XXK-000002\t2024/02/30 09:30\n"   // no such day
            "XXK-000003\t2024/05/01 24:00\n"   // no such hour
            "XXK-000004\t2024/05/01\n"         // no time
            "\t2024/05/01 09:30\n"             // no number
            "XXK-000005 2024/05/01 09:30\n"    // no tab
            "XXK-000006\t2024/05/01 09:30\r\n"  // a line break of the other kind
            "XXK-000001\t2024/06/01 08:00\n");  // a later line wins
  const SaveDates expected{{"XXK-000001", "2024/06/01 08:00"}, {"XXK-000006", "2024/05/01 09:30"}};
  EXPECT_EQ(ReadSaveDates(folder_), expected);
}

TEST_F(SaveDatesTest, RecordedDatesAreNowAndForgettingOneKeepsTheOthers) {
  const std::string before = SaveDateNow();
  RecordSaveDate(folder_, "XXK-000001");
  RecordSaveDate(folder_, "XXK-000002");
  const std::string after = SaveDateNow();
  SaveDates dates = ReadSaveDates(folder_);
  ASSERT_EQ(dates.size(), 2u);
  for (const auto& [number, date] : dates) {
    EXPECT_LE(before, date) << number;
    EXPECT_LE(date, after) << number;
  }
  ForgetSaveDate(folder_, "XXK-000001");
  ForgetSaveDate(folder_, "XXK-000009");  // never saved: nothing to do
  dates = ReadSaveDates(folder_);
  EXPECT_EQ(dates.size(), 1u);
  EXPECT_TRUE(dates.contains("XXK-000002"));
}

TEST_F(SaveDatesTest, AFolderThatCannotBeWrittenIsTold) {
  EXPECT_THROW(RecordSaveDate(folder_ / "missing", "XXK-000001"), FileError);
}

}  // namespace
}  // namespace tessaline::store
