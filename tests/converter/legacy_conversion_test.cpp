// A conversion run on real files: working copies, versions and missing files.
#include "converter/legacy_conversion.h"

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>

#include <gtest/gtest.h>

#include "converter/converter_messages.h"
#include "tests/converter/legacy_file_writer.h"

namespace tessaline::converter {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& path) {
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

class LegacyConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("legacy_conversion_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    legacy_ = root_ / "Old Data";
    program_ = root_ / "program";
    fs::remove_all(root_);
    fs::create_directories(legacy_);
    fs::create_directories(program_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  fs::path legacy_;   // the legacy files' folder, with a blank in its name
  fs::path program_;  // the converter's folder
};

TEST_F(LegacyConversion, ANewTechnologyFileOfAnyNameIsReadThroughAFreshCopy) {
  test::NewTechRecordDescription record;
  record.texts["REG_NO"] = "TH-000001";
  const std::string bytes = test::WriteNewTechFile({.version = 6100, .records = {record}});
  WriteFile(legacy_ / "Exported.nt6", bytes);
  WriteFile(program_ / "Veltrosa.tmp", "stale");
  fs::permissions(program_ / "Veltrosa.tmp", fs::perms::owner_read);
  WriteFile(program_ / "Veltrosa.tm2", "stale");

  const ConversionOutcome outcome = ConvertNewTechFile(NewTechFilesFor(legacy_ / "Exported.nt6", program_));
  EXPECT_TRUE(outcome.ok());
  ASSERT_EQ(outcome.rows.rows.size(), 3u);
  EXPECT_EQ(*outcome.rows.rows[0].Find("REG_NO"), ColumnValue{"TH-000001"});
  EXPECT_EQ(ReadFile(program_ / "Veltrosa.tmp"), bytes);
  EXPECT_FALSE(fs::exists(program_ / "Veltrosa.tm2"));
}

TEST_F(LegacyConversion, ARefusedOrMissingNewTechnologyFileGivesNoRows) {
  WriteFile(legacy_ / "NewTech.nt6", test::WriteNewTechFile({.version = 6000, .records = {{}}}));
  const ConversionOutcome refused = ConvertNewTechFile(NewTechFilesFor(legacy_ / "NewTech.nt6", program_));
  EXPECT_TRUE(refused.rows.rows.empty());
  EXPECT_EQ(refused.messages, std::vector<std::string>{
                                  "データファイルのバージョンが違います｡\r\nVer.6000のプログラムを使用してください。"});

  // The copy of the refused file is gone before a missing file is looked for.
  const ConversionOutcome missing = ConvertNewTechFile(NewTechFilesFor(legacy_ / "Gone.nt6", program_));
  EXPECT_TRUE(missing.rows.rows.empty());
  EXPECT_TRUE(missing.messages.empty());
  EXPECT_FALSE(fs::exists(program_ / "Veltrosa.tmp"));

  WriteFile(legacy_ / "Cut.nt6", test::WriteNewTechFile({.records = {{}}}).substr(0, 1000));
  const ConversionOutcome cut = ConvertNewTechFile(NewTechFilesFor(legacy_ / "Cut.nt6", program_));
  EXPECT_TRUE(cut.rows.rows.empty());
  EXPECT_EQ(cut.messages, std::vector<std::string>{BrokenFileMessage("Cut.nt6")});

  // A damaged header tells that the file is no legacy data, not an impossible version.
  WriteFile(legacy_ / "Damaged.nt6", test::WriteNewTechFile({.version = -2115964948, .records = {{}}}));
  const ConversionOutcome damaged = ConvertNewTechFile(NewTechFilesFor(legacy_ / "Damaged.nt6", program_));
  EXPECT_TRUE(damaged.rows.rows.empty());
  EXPECT_EQ(damaged.messages, std::vector<std::string>{
                                  "データファイル「Damaged.nt6」は旧形式のデータファイルではありません。"});
}

TEST_F(LegacyConversion, TheComparisonFilesAreReadUnderTheirFixedNames) {
  test::ComparisonIndexRecordDescription index{.regNo = "TH-000123", .recId = 123};
  test::ComparisonLineDescription line{.recId = 123, .item = "a", .price = 5};
  test::ComparisonLineDescription orphan{.recId = 0, .item = "b", .price = 6};
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.version = 5, .records = {index}}));
  WriteFile(legacy_ / "CmpTech.ct6", test::WriteComparisonLineFile({line, orphan}));

  // The user chose another file of the folder.
  const ConversionOutcome outcome = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "Other.id6"));
  EXPECT_TRUE(outcome.ok());
  ASSERT_EQ(outcome.rows.rows.size(), 2u);
  EXPECT_EQ(outcome.rows.rows[0].table, "NT_TBL_COMPARE_MAIN");
  EXPECT_EQ(*outcome.rows.rows[1].Find("ITEM"), ColumnValue{"a"});
  EXPECT_TRUE(fs::exists(legacy_ / "RegCmpIdx.tmp"));
  EXPECT_TRUE(fs::exists(legacy_ / "RegCmpTech.tmp"));

  // A refused index version converts no lines either.
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.version = 6100, .records = {index}}));
  const ConversionOutcome refused = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "CmpTech.id6"));
  EXPECT_EQ(refused.messages, std::vector<std::string>{VersionMessage(6100)});
  EXPECT_TRUE(refused.rows.rows.empty());

  // Nor does an index file that is no legacy data.
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.version = 0, .records = {index}}));
  const ConversionOutcome notLegacy = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "CmpTech.id6"));
  EXPECT_EQ(notLegacy.messages, std::vector<std::string>{NotLegacyFileMessage("CmpTech.id6")});
  EXPECT_TRUE(notLegacy.rows.rows.empty());

  // Without a line file only the index row comes.
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.records = {index}}));
  fs::remove(legacy_ / "CmpTech.ct6");
  const ConversionOutcome noLines = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "CmpTech.id6"));
  ASSERT_EQ(noLines.rows.rows.size(), 1u);
  EXPECT_EQ(noLines.rows.rows[0].table, "NT_TBL_COMPARE_MAIN");

  // Without an index file nothing comes, though an old copy of it lies there.
  fs::remove(legacy_ / "CmpTech.id6");
  const ConversionOutcome noIndex = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "CmpTech.id6"));
  EXPECT_TRUE(noIndex.ok());
  EXPECT_TRUE(noIndex.rows.rows.empty());
}

// Heap in use, as the C library counts it.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The line file is read a record at a time and only lines that become rows
// are kept: a file of 100 000 lines of another comparison (52 MB) leaves
// nothing of itself in memory while the one row is mapped.
TEST_F(LegacyConversion, ALargeLineFileIsNotHeldInMemory) {
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.version = 5, .records = {{.recId = 1}}}));
  {
    std::vector<test::ComparisonLineDescription> lines(100000, {.recId = 2, .item = "other", .price = 1});
    lines.push_back({.recId = 1, .item = "ours", .price = 1});
    WriteFile(legacy_ / "CmpTech.ct6", test::WriteComparisonLineFile(lines));
  }
  const std::size_t before = HeapInUse();
  std::size_t most = before;
  const auto kinds = [&](std::string_view table, std::string_view field) {
    most = std::max(most, HeapInUse());
    return StoreColumnKind(table, field);
  };
  const ConversionOutcome outcome = ConvertComparisonFiles(ComparisonFilesFor(legacy_ / "CmpTech.id6"), kinds);
  ASSERT_TRUE(outcome.ok());
  ASSERT_EQ(outcome.rows.rows.size(), 2u);
  EXPECT_EQ(*outcome.rows.rows[1].Find("ITEM"), ColumnValue{"ours"});
  EXPECT_LT(most - before, std::size_t{4} << 20);
}

}  // namespace
}  // namespace tessaline::converter
