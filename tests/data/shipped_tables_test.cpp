// The table files of the program folder: code tables from their sources,
// refused bad input, unchanged files left alone, and the assembled folder's
// layouts and rows as the reader and cdsdump see them.

#include "data/shipped_tables.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cds/cds_file.h"
#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

namespace fs = std::filesystem;

// One refused source: a label for the trace, the TSV text, and a fragment the error message must
// contain.
struct BadSource {
  const char* name;
  std::string tsv;
  std::string expected;  // part of the message
};

TEST(ShippedTables, BadSourceIsRefusedNamingFileAndLine) {
  const auto& hacSai = store::SchemaOf("NT_STBL_HAC_SAI");
  const auto& clientMoc = store::SchemaOf("PL_STBL_CLIENT_MOC");
  // One byte over the 255 that the title case allows.
  const std::string longTitle(256, 'a');
  // The cases use two schemas. Per the expected message, the client table's code field holds 3
  // bytes, so "0111" is too wide there. "2147483648" is one above the largest 32-bit signed
  // integer, and "11O1" holds a letter O.
  const std::vector<std::pair<const store::TableSchema*, BadSource>> cases = {
      {&hacSai, {"header of another table", "CD\tCLIENT\n", "src.tsv:1: header"}},
      {&hacSai, {"empty source", "", "src.tsv:1: header"}},
      {&hacSai, {"missing field", "CD\tHAC_SAI\n1101\tA\n1102\n", "src.tsv:3: 1 fields"}},
      {&hacSai, {"extra field", "CD\tHAC_SAI\n1101\tA\tB\n", "src.tsv:2: 3 fields"}},
      {&hacSai, {"code not a number", "CD\tHAC_SAI\n11O1\tA\n", "src.tsv:2: not a whole number"}},
      {&hacSai, {"code too large", "CD\tHAC_SAI\n2147483648\tA\n", "src.tsv:2: not a whole number"}},
      {&hacSai, {"no CP932 form", "CD\tHAC_SAI\n1101\tA\n1102\t\xF0\x9F\x98\x80\n", "src.tsv:3: character U+1F600"}},
      {&clientMoc, {"code wider than its field", "CD\tCLIENT\n0111\tA\n", "src.tsv:2: 4 bytes, more than the 3"}},
      {&clientMoc, {"title over 255 bytes", "CD\tCLIENT\n011\t" + longTitle + "\n", "src.tsv:2: 256 bytes"}},
  };
  for (const auto& [schema, c] : cases) {
    SCOPED_TRACE(c.name);
    // An exception of another type is not caught and fails the test on its own. An accepted source
    // reaches ADD_FAILURE.
    try {
      CodeTableFromTsv(*schema, c.tsv, "src.tsv");
      ADD_FAILURE() << "accepted";
    } catch (const ShippedTableError& error) {
      // A substring match, so the message may carry more text around the expected fragment.
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

// CR LF line ends are accepted. The code column becomes an integer Value, the title becomes its
// CP932 bytes, and an empty title becomes null rather than an empty string.
TEST(ShippedTables, ReadsCodesAsTheirFieldsStoreThemAndTextsInCp932) {
  const auto table =
      CodeTableFromTsv(store::SchemaOf("NT_STBL_HAC_SAI"), "CD\tHAC_SAI\r\n1101\t札幌\r\n1102\t\r\n", "src.tsv");
  // The header is not counted as a row.
  ASSERT_EQ(table->rowCount(), 2U);
  // Rows are reached through the ids that rowIds returns, and ids[0] is expected to be the first
  // source row.
  const auto ids = table->rowIds();
  EXPECT_EQ(table->row(ids[0])[0], store::Value(1101));
  EXPECT_EQ(table->row(ids[0])[1], store::Value("\x8E\x44\x96\x79"));
  EXPECT_TRUE(table->row(ids[1])[1].isNull());
}

// WriteIfChanged returns true when it writes and false when the content already matches, in which
// case the file's modification time stays as it was.
TEST(ShippedTables, AnUnchangedFileIsNotRewritten) {
  // The process id keeps concurrent runs from sharing one file.
  const fs::path path = fs::temp_directory_path() / ("tessaline-shipped-" + std::to_string(::getpid()) + ".cds");
  EXPECT_TRUE(WriteIfChanged(path, "first"));
  // Setting the time a day back makes any rewrite show as a changed time, even where timestamps
  // are coarse.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(path, old);
  EXPECT_FALSE(WriteIfChanged(path, "first"));
  EXPECT_EQ(fs::last_write_time(path), old);
  EXPECT_TRUE(WriteIfChanged(path, "second"));
  EXPECT_EQ(ReadWholeFile(path), "second");
  fs::remove(path);
}

// Field positions other parts of the system read or copy by.
const std::vector<std::pair<std::string, std::vector<std::string>>>& PositionedFields() {
  // Built once, on the first call, by an immediately invoked lambda. Each list gives a table's
  // leading field names in the order their positions must have.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> positions = [] {
    std::vector<std::string> main = {
        "REG_NO",        "TECH_TITLE",   "TECH_SUBTITLE",     "REG_DATE",         "GATHER_MOC_CODE",   "TECH_DVLP_YEAR",
        "TECH_GRP_CODE", "TECH_EVAL_YN", "TECH_EVAL_RSLT",    "GRP_CODE1",        "GRP_CODE2",         "GRP_CODE3",
        "GRP_CODE4",     "GRP_CODE5",    "DVLP_TYPE_CODE",    "DVLP_COOPERATIVE", "TECH_DVLP_COMPANY", "DB_REG_DATE",
        "FLG",           "WORD_FLG",     "DVLP_COMPANY_CODE", "REG_VERSION",      "OPEN_DIV_CD",       "DB_RENEW_DATE",
        "LEVEL1_COMBO",  "LEVEL2_COMBO", "LEVEL3_COMBO",      "LEVEL4_COMBO",     "DATA_TYPE_CODE"};
    // Sixteen names with the group in the outer loop: GRP2_CODE2, GRP2_CODE3, GRP2_CODE4,
    // GRP2_CODE5, then GRP3_CODE2, and so on.
    for (const char* g : {"GRP2", "GRP3", "GRP4", "GRP5"})
      for (const char* c : {"_CODE2", "_CODE3", "_CODE4", "_CODE5"}) main.push_back(std::string(g) + c);
    // Sixteen more names, this time with the digit in the outer loop: LEVEL1_COMBO2,
    // LEVEL2_COMBO2, LEVEL3_COMBO2, LEVEL4_COMBO2, then LEVEL1_COMBO3, and so on.
    for (const char* k : {"2", "3", "4", "5"})
      for (const char* l : {"LEVEL1_COMBO", "LEVEL2_COMBO", "LEVEL3_COMBO", "LEVEL4_COMBO"})
        main.push_back(std::string(l) + k);
    // 29 fixed names plus 16 plus 16 put SUMMARY at position 62.
    main.push_back("SUMMARY");
    return std::vector<std::pair<std::string, std::vector<std::string>>>{
        {"NT_TBL_MAIN", main},
        {"NT_TBL_DETAIL_FREE",
         {"REG_NO", "FREE_ITEM_TITLE1", "FREE_ITEM1", "FREE_ITEM_NOTE1", "FREE_ITEM_TITLE2", "FREE_ITEM2",
          "FREE_ITEM_NOTE2"}},
        {"NT_TBL_COMPARE_DETAIL",
         {"REC_ID", "ORD", "RECORD_TYPE", "ITEM", "METHOD", "F_VALUE", "F_UNIT", "UNIT_PRICE", "PRICE", "SAMMARY"}},
        {"NT_TBL_CONST_CONDITION", {"REG_NO", "ORD", "TYPE", "NAME", "TXT", "MIN_VAL", "MAX_VAL", "F_UNIT"}},
        {"NT_TBL_COMPANY",
         {"REC_ID", "REG_NO", "SALES_COMPANY_OTHER", "SALES_SECTION_OTHER", "SALES_STUFF_OTHER", "SALES_ADDRESS_OTHER",
          "SALES_TEL_NO_OTHER", "SALES_FAX_NO_OTHER", "SALES_POST_CODE_OTHER", "SALES_E_MAIL_OTHER", "SALES_URL_OTHER",
          "SALES_ORDER_OTHER"}},
        {"NT_TBL_EVALUATE_RESULT", {"EVALUATE_ID", "REG_NO"}},
        {"NT_TBL_INFO_IMAGES", {"REG_NO", "IMAGES_TYPE", "IMAGES_FILE", "IMAGES_ORIGINAL"}},
        {"PL_TBL_PROJECT_MOC", {"MOC_ID", "REG_NO"}},
        {"PL_TBL_PROJECT_PRIVATE", {"PRIVATE_ID", "REG_NO"}},
        {"NT_TBL_DETAIL", {"REG_NO"}},
        {"NT_TBL_DESCRIPTION", {"REG_NO"}},
        {"NT_TBL_PICTURE", {"REG_NO"}},
        {"NT_TBL_COMPARE_MAIN", {"REC_ID", "REG_NO"}},
    };
  }();
  return positions;
}

// Runs cdsdump through the shell and returns its standard output, read in chunks of up to 4095
// characters. If popen fails, the pipe is null and the empty string that comes back fails the
// comparison.
std::string RunCdsdumpTsv(const fs::path& file) {
  const std::string command = std::string(CDSDUMP_TOOL) + " --format tsv '" + file.string() + "'";
  // The pclose deleter closes the pipe and waits for the tool however the function returns.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

// In both FLATT_FILES and Zero, each positioned table must have exactly its schema's fields, with
// its listed names at their positions. Only the Zero copies must also be empty.
TEST(AssembledProgramFolder, DossierTablesAndTemplatesAreEmptyWithTheirFieldsInPlace) {
  const fs::path dist = TESSALINE_DIST_DIR;
  for (const auto& [table, positioned] : PositionedFields()) {
    for (const fs::path& folder : {dist / "FLATT_FILES", dist / "Zero"}) {
      SCOPED_TRACE((folder / table).string());
      const store::CdsPacket packet = store::ReadCdsFile(folder / (table + ".cds"));
      EXPECT_EQ(packet.fields, store::SchemaOf(table).fields);
      // Keeps the loop below from indexing past the packet's fields. On failure it ends the whole
      // test.
      ASSERT_GE(packet.fields.size(), positioned.size());
      for (std::size_t i = 0; i < positioned.size(); ++i) {
        // Positions are reported counting from 1.
        EXPECT_EQ(packet.fields[i].name, positioned[i]) << "position " << i + 1;
      }
      if (folder.filename() == "Zero") {
        EXPECT_TRUE(packet.rows.empty());
      }
    }
  }
  std::size_t templates = 0;
  // Counts every entry in Zero, whatever its kind. The 13 expected equals the 13 tables in
  // PositionedFields, so any extra file fails.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dist / "Zero")) ++templates;
  EXPECT_EQ(templates, 13U);
}

// cdsdump's TSV output must equal the source file byte for byte, header and line ends included.
TEST(AssembledProgramFolder, CodeTablesShowTheirSourceRowsInCdsdump) {
  const fs::path dist = TESSALINE_DIST_DIR;
  for (const auto& schema : store::CodeTableSchemas()) {
    SCOPED_TRACE(schema.name);
    const fs::path file = dist / "FLATT_FILES" / (schema.name + ".cds");
    EXPECT_EQ(store::ReadCdsFile(file).fields, schema.fields);
    EXPECT_EQ(RunCdsdumpTsv(file), ReadWholeFile(ShippedDataDir() / "tables" / (schema.name + ".tsv")));
  }
}

}  // namespace
}  // namespace tessaline::testing
