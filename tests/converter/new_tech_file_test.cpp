// The new-technology file: every field into its column, the untrusted
// counts, versions, cut files and values a column cannot take.
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter/legacy_rows.h"
#include "converter/nt_file.h"
#include "tests/common/sjis_literal.h"
#include "tests/converter/legacy_file_writer.h"

namespace tessaline::converter {
namespace {

using test::LegacyArrayDescription;
using test::NewTechFileDescription;
using test::NewTechRecordDescription;
using test::Sj;
using test::TextFields;

// Fields that Expected parses as dates; EveryFieldFilled gives them texts in YYYY/MM/DD form.
const std::set<std::string> kDateFields = {
    "REG_DATE",       "DB_REG_DATE",    "EVALUATE_MOC_DATE", "EVALUATE_PRIVATE_DATE",
    "EVALUATE_DATE3", "EVALUATE_DATE4", "PJT_START_DATE",    "PJT_END_DATE"};
// Fields that Expected parses as numbers; EveryFieldFilled gives the RESULTS fields 100, 101 and
// so on.
const std::set<std::string> kNumberFields = {"RESULTS_MOC",      "RESULTS_PUBLIC",   "RESULTS_PRIVATE",
                                             "RESULTS_TECH_USE", "RESULTS_SPE_TECH", "RESULTS_TEST",
                                             "RESULTS_RECYCLE",  "PJT_TYPE_CODE"};

// What the column holds for a text written into the file: dates and numbers parsed.
ColumnValue Expected(const std::string& field, const std::string& text) {
  if (kDateFields.contains(field)) {
    // Assumes YYYY/MM/DD: the year comes from bytes 0-3, the month from 5-6 and the day from 8-9,
    // so "2001/02/13" gives {2001, 2, 13}.
    return CalendarDate{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  }
  // Parsed with std::stod, so "100" compares as 100.0.
  if (kNumberFields.contains(field)) return std::stod(text);
  return text;
}

// A text of its own for every single field, valid for the field's column.
NewTechRecordDescription EveryFieldFilled() {
  // One character of its own for each 2-byte field; at() throws once more than 62 such fields ask
  // for one.
  static const std::string kOneChar = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  NewTechRecordDescription record;
  int dates = 0;
  int numbers = 0;
  std::size_t oneChar = 0;
  for (const auto& place : test::NewTechTextFields()) {
    std::string text;
    if (kDateFields.contains(place.name)) {
      // Each date differs in its day: the first date field gets 2001/02/10, the next 2001/02/11,
      // and so on.
      text = "2001/02/1" + std::to_string(dates++);
    } else if (kNumberFields.contains(place.name)) {
      text = std::to_string(100 + numbers++);
    } else if (place.name.size() < place.size) {
      text = place.name;
    } else if (place.size == 2) {
      text = std::string(1, kOneChar.at(oneChar++));
    } else {
      // Longer names are cut to size - 1 bytes, leaving room for a NUL: GATHER_MOC_CODE in 4 bytes
      // becomes "GAT".
      text = place.name.substr(0, place.size - 1);
    }
    record.texts[place.name] = text;
  }
  // A negative rate and one over 100; the test expects both back unchanged as signed numbers.
  record.processRate = -25;
  record.costRate = 130;
  return record;
}

// Two digits for day texts: 7 gives "07", 12 gives "12".
std::string Pad2(std::size_t i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Arrays filled to their room, each entry's values its own.
void FillArraysToRoom(NewTechRecordDescription& record) {
  // Twenty entries each for the ministry, private and evaluation arrays, fifteen for conditions
  // and forty-two for contacts. These are the caps the stored-counts test finds.
  for (std::size_t i = 1; i <= 20; ++i) {
    const std::string n = std::to_string(i);
    // i % 9 + 1 keeps the type code to one digit, 1 to 9, which leaves room for a NUL in its
    // 2-byte field.
    record.ministryRecords.entries.push_back({{"PJT_TYPE_CODE", std::to_string(i % 9 + 1)},
                                              {"CLIENT_MOC_CODE", "M" + n},
                                              {"CLIENT_MOC_OFFICE", Sj("事務所") + n},
                                              {"PJT_START_DATE", "2003/04/" + Pad2(i)},
                                              {"PJT_END_DATE", "2004/05/" + Pad2(i)},
                                              {"PJT_NAME", Sj("工事") + n},
                                              {"CORINS_NO", "C" + n}});
    record.privateRecords.entries.push_back({{"CLIENT_NAME", Sj("発注者") + n},
                                             {"CLIENT_KIND_CD", std::string(1, static_cast<char>('A' + i))},
                                             {"PJT_START_DATE", "2005/06/" + Pad2(i)},
                                             {"PJT_END_DATE", "2006/07/" + Pad2(i)},
                                             {"PJT_NAME", "P" + n},
                                             {"CORINS_NO", "PC" + n}});
    record.evaluations.entries.push_back({{"ITEM", "I" + n}, {"CONTENTS", "C" + n}, {"RESULT", "R" + n}});
  }
  for (std::size_t i = 1; i <= 15; ++i) {
    const std::string n = std::to_string(i);
    // 'a' + i gives 'b' through 'p', and TYPE cycles through five letters by i % 5.
    record.conditions.entries.push_back({{"ORD", std::string(1, static_cast<char>('a' + i))},
                                         {"NAME", Sj("条件") + n},
                                         {"TYPE", std::string(1, "MNRST"[i % 5])},
                                         {"TXT", "T" + n},
                                         {"MIN_VAL", "1." + n},
                                         {"MAX_VAL", "9." + n}});
  }
  for (std::size_t i = 1; i <= 42; ++i) {
    const std::string n = std::to_string(i);
    record.contacts.entries.push_back({{"SALES_COMPANY_OTHER", "co" + n},
                                       {"SALES_SECTION_OTHER", "se" + n},
                                       {"SALES_STUFF_OTHER", "st" + n},
                                       {"SALES_ADDRESS_OTHER", "ad" + n},
                                       {"SALES_TEL_NO_OTHER", "te" + n},
                                       {"SALES_FAX_NO_OTHER", "fa" + n}});
  }
}

// Rows of one table in staging order. The pointers point into rows and are valid only while it
// lives.
std::vector<const StagedRow*> RowsOf(const StagedRows& rows, const std::string& table) {
  std::vector<const StagedRow*> found;
  for (const auto& row : rows.rows) {
    if (row.table == table) found.push_back(&row);
  }
  return found;
}

// The row holds exactly REG_NO and the given fields with their values.
void ExpectRow(const StagedRow& row, const std::string& regNo, const TextFields& texts) {
  // The ASSERTs here return from this helper only, and the caller goes on. Callers, not this
  // helper, check the row's field count.
  SCOPED_TRACE(row.table);
  ASSERT_NE(row.Find("REG_NO"), nullptr);
  EXPECT_EQ(*row.Find("REG_NO"), ColumnValue{regNo});
  for (const auto& [field, text] : texts) {
    const ColumnValue* value = row.Find(field);
    ASSERT_NE(value, nullptr) << field;
    // Expected parses dates and numbers, so a date field compares as a CalendarDate.
    EXPECT_EQ(*value, Expected(field, text)) << field;
  }
}

void ExpectArrayRows(const StagedRows& rows, const std::string& table, const std::string& regNo,
                     const LegacyArrayDescription& array) {
  const auto found = RowsOf(rows, table);
  // One row per entry, matched in entry order.
  ASSERT_EQ(found.size(), array.entries.size()) << table;
  for (std::size_t i = 0; i < found.size(); ++i) {
    ExpectRow(*found[i], regNo, array.entries[i]);
    // Each entry's fields plus REG_NO; any extra column would raise the count.
    EXPECT_EQ(found[i]->fields.size(), array.entries[i].size() + 1) << table;
  }
}

StagedRows Convert(const NewTechRecordDescription& record) {
  // Writes the record as the only record of a file with the default version, then reads it back.
  // The status check is an EXPECT, so the rows are still built and returned.
  const std::string file = test::WriteNewTechFile({.records = {record}});
  const NewTechFile read = ReadNewTechFile(file);
  EXPECT_EQ(read.first.status, LegacyFileStatus::Converted);
  return NewTechRows(read.record);
}

TEST(NewTechFile, EveryFieldLandsInItsColumnWithArraysFilledToTheirRoom) {
  NewTechRecordDescription record = EveryFieldFilled();
  FillArraysToRoom(record);
  const StagedRows rows = Convert(record);
  ASSERT_TRUE(rows.ok()) << rows.error->Message();
  const std::string regNo = record.texts.at("REG_NO");

  std::map<std::string, TextFields> singles;
  for (const auto& place : test::NewTechTextFields()) {
    // REG_NO is left out because ExpectRow checks it on every row.
    if (place.name != "REG_NO") singles[place.table][place.name] = record.texts.at(place.name);
  }
  for (const auto& [table, texts] : singles) {
    const auto found = RowsOf(rows, table);
    ASSERT_EQ(found.size(), 1u) << table;
    ExpectRow(*found[0], regNo, texts);
    // NT_TBL_DETAIL also holds the two rate columns, which are not text fields.
    const std::size_t rates = table == "NT_TBL_DETAIL" ? 2 : 0;
    EXPECT_EQ(found[0]->fields.size(), texts.size() + rates + 1) << table;
  }
  const StagedRow& detail = *RowsOf(rows, "NT_TBL_DETAIL")[0];
  EXPECT_EQ(*detail.Find("COMPARE_PROCESS_RATE"), ColumnValue{-25.0});
  EXPECT_EQ(*detail.Find("COMPARE_COST_RATE"), ColumnValue{130.0});

  ExpectArrayRows(rows, "NT_TBL_COMPANY", regNo, record.contacts);
  ExpectArrayRows(rows, "NT_TBL_CONST_CONDITION", regNo, record.conditions);
  ExpectArrayRows(rows, "NT_TBL_EVALUATE_RESULT", regNo, record.evaluations);
  ExpectArrayRows(rows, "PL_TBL_PROJECT_MOC", regNo, record.ministryRecords);
  ExpectArrayRows(rows, "PL_TBL_PROJECT_PRIVATE", regNo, record.privateRecords);
}

TEST(NewTechFile, RowsComeTableByTableInWritingOrder) {
  NewTechRecordDescription record;
  record.texts["REG_NO"] = "TH-000001";
  for (auto* array :
       {&record.ministryRecords, &record.privateRecords, &record.evaluations, &record.conditions, &record.contacts}) {
    // Two empty entries in each array: nothing is written into them, so their bytes stay zero.
    array->entries.resize(2);
  }
  const StagedRows rows = Convert(record);
  ASSERT_TRUE(rows.ok());
  std::vector<std::string> tables;
  for (const auto& row : rows.rows) {
    if (tables.empty() || tables.back() != row.table) tables.push_back(row.table);
  }
  // NT_TBL_COMPANY comes second, before NT_TBL_DETAIL, although the contact entries lie last in
  // the record.
  EXPECT_EQ(tables, (std::vector<std::string>{"NT_TBL_MAIN", "NT_TBL_COMPANY", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION",
                                              "NT_TBL_CONST_CONDITION", "NT_TBL_EVALUATE_RESULT", "PL_TBL_PROJECT_MOC",
                                              "PL_TBL_PROJECT_PRIVATE"}));
  // Three single-field rows plus two rows from each of the five arrays.
  EXPECT_EQ(rows.rows.size(), 3u + 5 * 2);
  // Entries left empty give rows of REG_NO only: empty texts leave columns empty.
  for (const auto* row : RowsOf(rows, "PL_TBL_PROJECT_MOC")) {
    for (const auto& [field, value] : row->fields) {
      if (field != "REG_NO") {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(value)) << field;
      }
    }
  }
}

TEST(NewTechFile, CountsOfZeroGiveNoArrayRowsThoughTheEntriesAreThere) {
  NewTechRecordDescription record = EveryFieldFilled();
  FillArraysToRoom(record);
  for (auto* array :
       {&record.ministryRecords, &record.privateRecords, &record.evaluations, &record.conditions, &record.contacts}) {
    // The entries stay in the bytes; only the stored count of 0 keeps them from being read.
    array->storedCount = 0;
  }
  const StagedRows rows = Convert(record);
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[0].table, "NT_TBL_MAIN");
  EXPECT_EQ(rows.rows[1].table, "NT_TBL_DETAIL");
  EXPECT_EQ(rows.rows[2].table, "NT_TBL_DESCRIPTION");
}

TEST(NewTechFile, StoredCountsAreCappedAtTheRoomAndNegativeOnesReadNothing) {
  struct Case {
    std::int32_t stored;
    std::size_t ministry;    // room 20
    std::size_t conditions;  // room 15
    std::size_t contacts;    // room 42
  };
  // Negative counts read no entry, and counts above a block's room are cut to it. So 21 gives 20
  // ministry entries and 15 conditions but 21 contacts.
  const Case cases[] = {{-1, 0, 0, 0},
                        {std::numeric_limits<std::int32_t>::min(), 0, 0, 0},
                        {3, 3, 3, 3},
                        {15, 15, 15, 15},
                        {20, 20, 15, 20},
                        {21, 20, 15, 21},
                        {42, 20, 15, 42},
                        {43, 20, 15, 42},
                        {std::numeric_limits<std::int32_t>::max(), 20, 15, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The record has no entries, so the entries read are all zero bytes. The sizes show how many
    // are read, not what they hold.
    NewTechRecordDescription record;
    record.ministryRecords.storedCount = c.stored;
    record.conditions.storedCount = c.stored;
    record.contacts.storedCount = c.stored;
    const NewTechFile read = ReadNewTechFile(test::WriteNewTechFile({.records = {record}}));
    EXPECT_EQ(read.record.ministryRecords.size(), c.ministry);
    EXPECT_EQ(read.record.conditions.size(), c.conditions);
    EXPECT_EQ(read.record.contacts.size(), c.contacts);
  }
}

TEST(NewTechFile, TextsEndAtTheirFirstNulOrFillTheWholeField) {
  const std::string fullWidth = [] {
    std::string text;
    for (int i = 0; i < 128; ++i) text += Sj("技");
    return text;
  }();
  NewTechRecordDescription record;
  record.rawBytes = {
      {36, std::string("TH-000001\0zz", 11)},                 // REG_NO: NUL then garbage
      {1108, "1" + std::string(1, '\0')},                     // DVLP_TYPE_CODE: "1" and NUL
      {850, "27"},                                            // DVLP_COMPANY_CODE: both bytes, no NUL
      {47, fullWidth},                                        // TECH_TITLE: 256 bytes, no NUL
      {559, Sj("副題") + std::string(1, '\0') + Sj("残り")},  // TECH_SUBTITLE
  };
  const StagedRows rows = Convert(record);
  ASSERT_TRUE(rows.ok());
  const StagedRow& main = rows.rows.at(0);
  EXPECT_EQ(*main.Find("REG_NO"), ColumnValue{"TH-000001"});
  EXPECT_EQ(*main.Find("DVLP_TYPE_CODE"), ColumnValue{"1"});
  EXPECT_EQ(*main.Find("DVLP_COMPANY_CODE"), ColumnValue{"27"});
  EXPECT_EQ(*main.Find("TECH_TITLE"), ColumnValue{fullWidth});
  EXPECT_EQ(*main.Find("TECH_SUBTITLE"), ColumnValue{Sj("副題")});
}

TEST(NewTechFile, RateBytesFfFfFfFfGiveMinusOne) {
  NewTechRecordDescription record;
  // Read little-endian, FF FF FF FF is -1 and 00 00 00 80 is INT32_MIN. The second string needs
  // its length because it starts with NULs.
  record.rawBytes = {{37641, "\xFF\xFF\xFF\xFF"}, {37783, std::string("\x00\x00\x00\x80", 4)}};
  const StagedRows rows = Convert(record);
  ASSERT_TRUE(rows.ok());
  const StagedRow& detail = *RowsOf(rows, "NT_TBL_DETAIL")[0];
  EXPECT_EQ(*detail.Find("COMPARE_PROCESS_RATE"), ColumnValue{-1.0});
  EXPECT_EQ(*detail.Find("COMPARE_COST_RATE"), ColumnValue{-2147483648.0});
}

TEST(NewTechFile, VersionsOutsideSixSixThousandOneHundredAndSixThousandTwoHundredAreRefused) {
  // A number that no data version can be marks a file that is not legacy data.
  const std::pair<std::int32_t, LegacyFileStatus> cases[] = {
      {6, LegacyFileStatus::Converted},           {6100, LegacyFileStatus::Converted},
      {6200, LegacyFileStatus::Converted},        {5, LegacyFileStatus::VersionRefused},
      {6000, LegacyFileStatus::VersionRefused},   {5000, LegacyFileStatus::VersionRefused},
      {1, LegacyFileStatus::VersionRefused},      {9999, LegacyFileStatus::VersionRefused},
      {0, LegacyFileStatus::NotLegacy},           {-6200, LegacyFileStatus::NotLegacy},
      {10000, LegacyFileStatus::NotLegacy},       {-2115964948, LegacyFileStatus::NotLegacy}};
  for (const auto& [version, status] : cases) {
    NewTechFileDescription file{.version = version, .records = {NewTechRecordDescription{}}};
    const NewTechFile read = ReadNewTechFile(test::WriteNewTechFile(file));
    EXPECT_EQ(read.first.status, status) << version;
    // The header's version is kept whatever the status.
    EXPECT_EQ(read.first.header.version, version);
  }
}

TEST(NewTechFile, OnlyRecordOneIsConvertedAndNonPositiveCountsConvertNothing) {
  NewTechRecordDescription first;
  first.texts["REG_NO"] = "TH-000001";
  NewTechRecordDescription second;
  second.texts["REG_NO"] = "TH-000002";
  const NewTechFile two = ReadNewTechFile(test::WriteNewTechFile({.records = {first, second}}));
  ASSERT_EQ(two.first.status, LegacyFileStatus::Converted);
  // The header reports a count of 2, yet only record 1 is read.
  EXPECT_EQ(two.first.header.recordCount, 2);
  EXPECT_EQ(two.record.regNo, "TH-000001");

  for (const std::int32_t count : {0, -1}) {
    // recordCount overrides the header's count while one record is still written.
    const NewTechFile none = ReadNewTechFile(test::WriteNewTechFile({.recordCount = count, .records = {first}}));
    EXPECT_EQ(none.first.status, LegacyFileStatus::NoRecords) << count;
    EXPECT_TRUE(none.record.regNo.empty());
  }
}

TEST(NewTechFile, AFileCutInsideItsHeaderOrRecordOneIsBroken) {
  const std::string whole = test::WriteNewTechFile({.records = {NewTechRecordDescription{}}});
  ASSERT_EQ(whole.size(), 540u + 109347u);
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{15}, std::size_t{539}, std::size_t{540}, whole.size() - 1}) {
    const NewTechFile read = ReadNewTechFile(std::string_view(whole).substr(0, size));
    EXPECT_EQ(read.first.status, LegacyFileStatus::Broken) << size;
  }
  // A header announcing two records over one whole record still gives record 1.
  const NewTechFile read = ReadNewTechFile(test::WriteNewTechFile({.recordCount = 2, .records = {{}}}));
  EXPECT_EQ(read.first.status, LegacyFileStatus::Converted);
}

TEST(NewTechFile, ATextANumberOrDateColumnCannotTakeFailsTheWholeRecord) {
  struct Case {
    std::string field;
    std::string text;
    std::string table;
    ColumnKind kind;
  };
  // Texts their column cannot take: a letter in a number, full-width digits, month 13, and dashes
  // instead of slashes.
  const Case cases[] = {{"RESULTS_MOC", "12a", "NT_TBL_DETAIL", ColumnKind::Number},
                        {"RESULTS_TEST", Sj("１２"), "NT_TBL_DETAIL", ColumnKind::Number},
                        {"REG_DATE", "2004/13/01", "NT_TBL_MAIN", ColumnKind::Date},
                        {"EVALUATE_DATE4", "2004-01-01", "NT_TBL_DETAIL", ColumnKind::Date}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    NewTechRecordDescription record;
    record.texts[c.field] = c.text;
    // These array entries would otherwise give rows; the test shows that none are kept once the
    // record fails.
    record.evaluations.entries.resize(3);
    const StagedRows rows = Convert(record);
    ASSERT_FALSE(rows.ok());
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_EQ(rows.error->table, c.table);
    EXPECT_EQ(rows.error->field, c.field);
    EXPECT_EQ(rows.error->text, c.text);
    EXPECT_EQ(rows.error->kind, c.kind);
  }
  NewTechRecordDescription record;
  record.ministryRecords.entries = {{{"PJT_TYPE_CODE", "x"}}};
  const StagedRows rows = Convert(record);
  ASSERT_FALSE(rows.ok());
  // The exact message, naming the table.column and the text.
  EXPECT_EQ(rows.error->Message(), "PL_TBL_PROJECT_MOC.PJT_TYPE_CODE の値「x」は数値に変換できません。");
}

TEST(NewTechFile, TheStagedFilesDecideTheKindOfEachColumn) {
  NewTechRecordDescription record;
  // A leading blank in one bound and an empty text in the other.
  record.conditions.entries = {{{"MIN_VAL", " 12.5"}, {"MAX_VAL", ""}}};
  const NewTechFile read = ReadNewTechFile(test::WriteNewTechFile({.records = {record}}));
  const auto numericBounds = [](std::string_view table, std::string_view field) {
    // Only the two bounds are made numbers; every other column keeps the kind StoreColumnKind
    // gives.
    return field == "MIN_VAL" || field == "MAX_VAL" ? ColumnKind::Number : StoreColumnKind(table, field);
  };
  const StagedRows asText = NewTechRows(read.record);
  const StagedRows asNumber = NewTechRows(read.record, numericBounds);
  ASSERT_TRUE(asText.ok() && asNumber.ok());
  const StagedRow& textRow = *RowsOf(asText, "NT_TBL_CONST_CONDITION").at(0);
  const StagedRow& numberRow = *RowsOf(asNumber, "NT_TBL_CONST_CONDITION").at(0);
  // With the default kinds, the bound stays text, leading blank included.
  EXPECT_EQ(*textRow.Find("MIN_VAL"), ColumnValue{" 12.5"});
  // As a number, the leading blank is accepted, and the empty text gives an empty column rather
  // than an error.
  EXPECT_EQ(*numberRow.Find("MIN_VAL"), ColumnValue{12.5});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*numberRow.Find("MAX_VAL")));
}

}  // namespace
}  // namespace tessaline::converter
