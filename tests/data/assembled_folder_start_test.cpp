// The program folder as the build assembles it is a working store: the data
// module opens it without a single message and sees the shipped code tables.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/program_folder.h"
#include "store/data_module.h"
#include "store/schemas.h"
#include "tests/data/shipped_data.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::testing {
namespace {

namespace fs = std::filesystem;

TEST(AssembledProgramFolder, OpensWithoutAnyMessageAndShowsTheCodeTables) {
  const fs::path root = fs::temp_directory_path() /
                        ("tessaline_assembled_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  const fs::path dist = TESSALINE_DIST_DIR;
  for (const char* folder : {"Zero", "Temp", "Images"}) fs::create_directories(root / folder);
  fs::copy(dist / "Zero", root / "Zero", fs::copy_options::recursive);
  // Only the table files: a developer's backup folder in the build's store does not belong to a fresh folder.
  fs::create_directories(root / "FLATT_FILES");
  for (const auto& entry : fs::directory_iterator(dist / "FLATT_FILES")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), root / "FLATT_FILES" / entry.path().filename());
  }

  test::ScriptedMessages messages;
  {
    store::TDM1 dataModule(ProgramFolder(root), messages);
    EXPECT_EQ(dataModule.DataModuleCreate(), store::StartResult::kOpened);
    EXPECT_EQ(dataModule.main().rowCount(), 0);
    for (const auto& schema : store::CodeTableSchemas()) {
      EXPECT_EQ(dataModule.cursor(schema.name).rowCount(),
                static_cast<int>(ReadTsv(ShippedDataDir() / "tables" / (schema.name + ".tsv")).rows.size()))
          << schema.name;
    }
    dataModule.CloseTables();
  }
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_TRUE(fs::is_directory(root / "FLATT_FILES" / "CdsBK"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace tessaline::testing
