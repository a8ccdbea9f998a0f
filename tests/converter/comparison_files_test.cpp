// The comparison index and line files: every field into its column, which
// lines become cost lines, versions and cut files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter/cmp_file.h"
#include "converter/legacy_rows.h"
#include "tests/common/sjis_literal.h"
#include "tests/converter/legacy_file_writer.h"

namespace tessaline::converter {
namespace {

using test::ComparisonIndexFileDescription;
using test::ComparisonIndexRecordDescription;
using test::ComparisonLineDescription;
using test::Sj;

// Builds the one index record the tests use, REC_ID 123 unless a test asks for another. Each
// amount column gets its own value, 1.25, 11.25, 21.25 and so on, in the order
// ComparisonIndexAmountOffsets lists them, so a value that lands in a neighbour's column fails the
// check below. Only the names of the offsets are used here.
ComparisonIndexRecordDescription IndexRecord(std::int32_t recId = 123) {
  ComparisonIndexRecordDescription record{.regNo = "TH-000123", .recId = recId, .baseUnit = "m2"};
  double value = 1.25;
  for (const auto& [name, offset] : test::ComparisonIndexAmountOffsets()) {
    record.amounts[name] = value;
    value += 10;
  }
  return record;
}

// A line that passes every filter ComparisonRows applies. Its REC_ID matches IndexRecord's by
// default, and it has non-blank texts and nonzero amounts. Tests change one field of it to see a
// single filter act.
ComparisonLineDescription Line(std::int32_t recId = 123) {
  return {.recId = recId,
          .recordType = 1,
          .ord = 2,
          .item = Sj("掘削"),
          .method = "BH0.45",
          .fValue = 3.5,
          .fUnit = "m3",
          .unitPrice = 1200,
          .price = 4200,
          .sammary = Sj("摘要")};
}

TEST(ComparisonFiles, EveryIndexFieldLandsInItsColumn) {
  const ComparisonIndexRecordDescription record = IndexRecord();
  const ComparisonIndexFile read = ReadComparisonIndexFile(test::WriteComparisonIndexFile({.records = {record}}));
  ASSERT_EQ(read.first.status, LegacyFileStatus::Converted);
  // An empty line list still yields the index row, so exactly one row is expected: the main one.
  const StagedRows rows = ComparisonRows(read.record, {});
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.rows.size(), 1u);
  const StagedRow& main = rows.rows[0];
  EXPECT_EQ(main.table, "NT_TBL_COMPARE_MAIN");
  // Checking the field count catches an extra or missing column even when every named column below
  // matches.
  EXPECT_EQ(main.fields.size(), 13u);
  // Integer fields come back as double-valued ColumnValues, hence 123.0.
  EXPECT_EQ(*main.Find("REC_ID"), ColumnValue{123.0});
  EXPECT_EQ(*main.Find("REG_NO"), ColumnValue{"TH-000123"});
  EXPECT_EQ(*main.Find("BASE_UNIT"), ColumnValue{"m2"});
  for (const auto& [name, value] : record.amounts) {
    ASSERT_NE(main.Find(name), nullptr) << name;
    EXPECT_EQ(*main.Find(name), ColumnValue{value}) << name;
  }
}

TEST(ComparisonFiles, EveryLineFieldLandsInItsColumnAndTheRecordTypeBecomesText) {
  const ComparisonIndexFile index =
      ReadComparisonIndexFile(test::WriteComparisonIndexFile({.records = {IndexRecord()}}));
  const std::string lineFile = test::WriteComparisonLineFile({Line(), Line()});
  // Two lines make 1032 bytes, so each line record is 516 bytes. The partial-record test below
  // cuts the file at multiples of that size.
  ASSERT_EQ(lineFile.size(), 1032u);
  const StagedRows rows = ComparisonRows(index.record, ReadComparisonLines(lineFile));
  ASSERT_TRUE(rows.ok());
  // The index row always comes first, so the two lines are rows 1 and 2.
  ASSERT_EQ(rows.rows.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    const StagedRow& line = rows.rows[i];
    EXPECT_EQ(line.table, "NT_TBL_COMPARE_DETAIL");
    EXPECT_EQ(line.fields.size(), 10u);
    EXPECT_EQ(*line.Find("REC_ID"), ColumnValue{123.0});
    // recordType is written as the number 1 but read back as the text "1".
    EXPECT_EQ(*line.Find("RECORD_TYPE"), ColumnValue{"1"});
    EXPECT_EQ(*line.Find("ORD"), ColumnValue{2.0});
    EXPECT_EQ(*line.Find("ITEM"), ColumnValue{Sj("掘削")});
    EXPECT_EQ(*line.Find("METHOD"), ColumnValue{"BH0.45"});
    EXPECT_EQ(*line.Find("F_VALUE"), ColumnValue{3.5});
    EXPECT_EQ(*line.Find("F_UNIT"), ColumnValue{"m3"});
    EXPECT_EQ(*line.Find("UNIT_PRICE"), ColumnValue{1200.0});
    EXPECT_EQ(*line.Find("PRICE"), ColumnValue{4200.0});
    EXPECT_EQ(*line.Find("SAMMARY"), ColumnValue{Sj("摘要")});
  }
}

TEST(ComparisonFiles, ALineNeedsTheIndexRecIdSomeTextAndSomeAmount) {
  // Copies the passing default line and applies one change, so each case differs from a converting
  // line only in what it names.
  const auto with = [](auto change) {
    ComparisonLineDescription line = Line();
    change(line);
    return line;
  };
  const auto noTexts = [](ComparisonLineDescription& l) { l.item = l.method = l.fUnit = l.sammary = ""; };
  const auto noAmounts = [](ComparisonLineDescription& l) { l.fValue = l.unitPrice = l.price = 0; };
  struct Case {
    const char* what;
    ComparisonLineDescription line;
    bool converted;
  };
  // A case converts when ComparisonRows returns the index row plus the line, two rows; a refused
  // line leaves only the index row. Together the cases show these rules. REC_ID must equal the
  // index's. Blanks, tabs and CR/LF alone do not count as text, but a full-width blank does. Any
  // one of METHOD, F_UNIT or SAMMARY is enough text. Any nonzero amount, negative included, is
  // enough amount, while -0.0 counts as zero.
  const Case cases[] = {
      {"complete line", Line(), true},
      {"other REC_ID", Line(124), false},
      {"no texts", with(noTexts), false},
      {"texts of blanks and control characters", with([&](auto& l) {
         noTexts(l);
         l.item = " \t ";
         l.method = "\r\n";
         l.sammary = "   ";
       }),
       false},
      {"only a full-width blank", with([&](auto& l) {
         noTexts(l);
         l.sammary = Sj("　");
       }),
       true},
      {"only METHOD", with([&](auto& l) {
         noTexts(l);
         l.method = "x";
       }),
       true},
      {"only F_UNIT", with([&](auto& l) {
         noTexts(l);
         l.fUnit = " t ";
       }),
       true},
      {"only SAMMARY", with([&](auto& l) {
         noTexts(l);
         l.sammary = "s";
       }),
       true},
      {"all amounts 0", with(noAmounts), false},
      {"negative zero amounts", with([&](auto& l) { l.fValue = l.unitPrice = l.price = -0.0; }), false},
      {"only F_VALUE", with([&](auto& l) {
         noAmounts(l);
         l.fValue = 0.5;
       }),
       true},
      {"only UNIT_PRICE", with([&](auto& l) {
         noAmounts(l);
         l.unitPrice = -3;
       }),
       true},
      {"only PRICE", with([&](auto& l) {
         noAmounts(l);
         l.price = 1;
       }),
       true},
  };
  const ComparisonIndexFile index =
      ReadComparisonIndexFile(test::WriteComparisonIndexFile({.records = {IndexRecord()}}));
  for (const auto& c : cases) {
    const std::vector<ComparisonLine> lines = ReadComparisonLines(test::WriteComparisonLineFile({c.line}));
    // Each case writes one whole record, so the reader must return exactly one line whatever its
    // contents. Filtering happens only in ComparisonRows.
    ASSERT_EQ(lines.size(), 1u);
    const StagedRows rows = ComparisonRows(index.record, lines);
    EXPECT_EQ(rows.rows.size(), c.converted ? 2u : 1u) << c.what;
  }
}

TEST(ComparisonFiles, WithoutAnIndexRecordOnlyLinesOfRecIdZeroPass) {
  std::vector<ComparisonLine> lines = ReadComparisonLines(test::WriteComparisonLineFile({Line(123), Line(0)}));
  // With no index record no main row is produced, and a line passes only with REC_ID 0. The line
  // of 123 is dropped.
  const StagedRows rows = ComparisonRows(std::nullopt, lines);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(*rows.rows[0].Find("REC_ID"), ColumnValue{0.0});
}

TEST(ComparisonFiles, APartialLineRecordAtTheEndIsIgnored) {
  const std::string whole = test::WriteComparisonLineFile({Line(), Line(), Line()});
  struct Case {
    std::size_t size;
    std::size_t lines;
  };
  // Sizes are cut against 516-byte records. 515 bytes hold no whole line, 516 hold one, 1132 hold
  // two lines plus 100 stray bytes, and 1548 hold all three. A partial tail is dropped without an
  // error.
  for (const Case c : {Case{0, 0}, Case{515, 0}, Case{516, 1}, Case{1032 + 100, 2}, Case{1548, 3}}) {
    const std::string_view file = std::string_view(whole).substr(0, c.size);
    EXPECT_EQ(ReadComparisonLines(file).size(), c.lines) << c.size;
    // ReadComparisonLine counts from one. Asking for one past the count finds nothing, and index 0
    // below finds nothing even in the whole file.
    EXPECT_FALSE(ReadComparisonLine(file, c.lines + 1).has_value()) << c.size;
  }
  EXPECT_FALSE(ReadComparisonLine(whole, 0).has_value());
}

TEST(ComparisonFiles, IndexVersionsOutsideFiveSixAndSixThousandTwoHundredAreRefused) {
  // Only versions 5, 6 and 6200 convert. Neighbouring values such as 4, 6100 and 7800 are refused
  // as versions, while 0 and a huge value are taken as not legacy data at all.
  const std::pair<std::int32_t, LegacyFileStatus> cases[] = {
      {5, LegacyFileStatus::Converted},      {6, LegacyFileStatus::Converted},
      {6200, LegacyFileStatus::Converted},   {6100, LegacyFileStatus::VersionRefused},
      {4, LegacyFileStatus::VersionRefused}, {7800, LegacyFileStatus::VersionRefused},
      {0, LegacyFileStatus::NotLegacy},      {1330664521, LegacyFileStatus::NotLegacy}};
  for (const auto& [version, status] : cases) {
    const ComparisonIndexFile read =
        ReadComparisonIndexFile(test::WriteComparisonIndexFile({.version = version, .records = {IndexRecord()}}));
    EXPECT_EQ(read.first.status, status) << version;
  }
}

TEST(ComparisonFiles, OnlyIndexRecordOneIsReadAndCutIndexFilesAreBroken) {
  const std::string two = test::WriteComparisonIndexFile({.records = {IndexRecord(7), IndexRecord(8)}});
  const ComparisonIndexFile read = ReadComparisonIndexFile(two);
  ASSERT_EQ(read.first.status, LegacyFileStatus::Converted);
  // The header still reports both records, but only the first is read: recId is 7, and 8 is never
  // seen.
  EXPECT_EQ(read.first.header.recordCount, 2);
  EXPECT_EQ(read.record.recId, 7);

  const std::string one = test::WriteComparisonIndexFile({.records = {IndexRecord()}});
  // Any cut short of the whole file, even by one byte, is Broken; no partial index record is
  // taken.
  for (const std::size_t size : {std::size_t{0}, std::size_t{547}, std::size_t{548}, one.size() - 1}) {
    EXPECT_EQ(ReadComparisonIndexFile(std::string_view(one).substr(0, size)).first.status, LegacyFileStatus::Broken)
        << size;
  }
  // A recordCount of 0 gives NoRecords even though a record's bytes follow the header.
  EXPECT_EQ(ReadComparisonIndexFile(test::WriteComparisonIndexFile({.recordCount = 0, .records = {IndexRecord()}}))
                .first.status,
            LegacyFileStatus::NoRecords);
}

}  // namespace
}  // namespace tessaline::converter
