// The staged output tables: column kinds from the files themselves, rows
// replacing what a table held, and all tables written or none.
#include "converter/dm1.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/schemas.h"
#include "tests/common/sjis_literal.h"
#include "tests/converter/staged_folder.h"

namespace tessaline::converter {
namespace {

namespace fs = std::filesystem;
using Texts = std::map<std::string, std::string>;

// The store's layout of `table` with `field` made an integer field.
std::vector<store::FieldDef> WithIntegerField(const std::string& table, const std::string& field) {
  // Copies the store's own layout for the table and replaces the named field with an integer field
  // of the same name. All other fields stay as they are, and an unknown name changes nothing.
  std::vector<store::FieldDef> fields = store::SchemaOf(table).fields;
  for (auto& def : fields) {
    if (def.name == field) def = store::FieldDef::Integer(field);
  }
  return fields;
}

class StagedTables : public ::testing::Test {
 protected:
  void SetUp() override { temp_ = test::FreshTestFolder("dm1"); }
  void TearDown() override { fs::remove_all(temp_); }

  fs::path temp_;
};

TEST_F(StagedTables, TheStagedFileDecidesTheKindOfEachColumn) {
  // NT_TBL_MAIN's staged file declares TECH_DVLP_YEAR an integer, while PL_TBL_PROJECT_MOC uses
  // the store's layout unchanged.
  test::WriteEmptyTable(temp_, "NT_TBL_MAIN", WithIntegerField("NT_TBL_MAIN", "TECH_DVLP_YEAR"));
  test::WriteEmptyTable(temp_, "PL_TBL_PROJECT_MOC");
  struct Case {
    const char* table;
    const char* field;
    ColumnKind kind;
  };
  const Case cases[] = {
      {"NT_TBL_MAIN", "REG_DATE", ColumnKind::Date},
      {"NT_TBL_MAIN", "TECH_TITLE", ColumnKind::Text},
      {"NT_TBL_MAIN", "TECH_DVLP_YEAR", ColumnKind::Number},  // text in the store's own layout
      {"NT_TBL_MAIN", "NO_SUCH_FIELD", ColumnKind::Text},
      {"PL_TBL_PROJECT_MOC", "PJT_TYPE_CODE", ColumnKind::Number},
      {"PL_TBL_PROJECT_MOC", "PJT_START_DATE", ColumnKind::Date},
  };
  // KindOf answers from the staged files under temp_. An integer field reads as Number, and a
  // field the file lacks reads as Text.
  TDataModule1 tables(temp_);
  for (const Case& c : cases) EXPECT_EQ(tables.KindOf(c.table, c.field), c.kind) << c.table << "." << c.field;
}

TEST_F(StagedTables, RowsReplaceWhatTheirTableHeldAndOtherTablesStayUntouched) {
  {
    // NT_TBL_MAIN is saved with one old row, so the check below shows that rows replace it rather
    // than add to it.
    store::Table main("NT_TBL_MAIN", store::SchemaOf("NT_TBL_MAIN").fields);
    main.setPath(temp_ / "NT_TBL_MAIN.cds");
    store::Row old(static_cast<std::size_t>(main.fieldCount()));
    old[static_cast<std::size_t>(main.fieldIndex("REG_NO"))] = store::Value("OLD-000001");
    main.appendRow(old);
    main.save();
  }
  // NT_TBL_DETAIL gets no rows below and must keep its bytes.
  test::WriteEmptyTable(temp_, "NT_TBL_COMPANY");
  test::WriteEmptyTable(temp_, "NT_TBL_DETAIL");
  const auto before = test::FolderContents(temp_);

  // 254 bytes and a two-byte character do not fit a 255-byte column whole.
  const std::string longTitle = std::string(254, 'a') + test::Sj("技");
  // Both NT_TBL_COMPANY rows must land, in this order. The main row's date is given as a
  // CalendarDate and reads back as "2001/02/03".
  const std::vector<StagedRow> rows = {
      {"NT_TBL_MAIN", {{"REG_NO", "TH-000001"}, {"TECH_TITLE", longTitle}, {"REG_DATE", CalendarDate{2001, 2, 3}}}},
      {"NT_TBL_COMPANY", {{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", test::Sj("一社")}}},
      {"NT_TBL_COMPANY", {{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", "two"}}},
  };
  TDataModule1 tables(temp_);
  tables.WriteRows(rows);

  // The old row is gone, and the title keeps only its 254 single-byte characters: the two-byte
  // character is dropped whole rather than split.
  EXPECT_EQ(test::TableRows(temp_ / "NT_TBL_MAIN.cds", "NT_TBL_MAIN"),
            (std::vector<Texts>{
                {{"REG_NO", "TH-000001"}, {"TECH_TITLE", std::string(254, 'a')}, {"REG_DATE", "2001/02/03"}}}));
  EXPECT_EQ(test::TableRows(temp_ / "NT_TBL_COMPANY.cds", "NT_TBL_COMPANY"),
            (std::vector<Texts>{{{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", test::Sj("一社")}},
                                {{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", "two"}}}));
  const auto after = test::FolderContents(temp_);
  EXPECT_EQ(after.at("NT_TBL_DETAIL.cds"), before.at("NT_TBL_DETAIL.cds"));
  EXPECT_EQ(after.size(), before.size());  // no temporary file left behind
}

// A failure on the last table leaves the tables written before it in memory
// unwritten on disk too.
TEST_F(StagedTables, AFailureWritesNoTableAtAll) {
  test::WriteEmptyTable(temp_, "NT_TBL_MAIN");
  test::WriteEmptyTable(temp_, "PL_TBL_PROJECT_MOC", WithIntegerField("PL_TBL_PROJECT_MOC", "PJT_TYPE_CODE"));
  const auto before = test::FolderContents(temp_);
  struct Case {
    const char* what;
    StagedRow last;
    const char* message;
  };
  // Each case pairs a valid NT_TBL_MAIN row with a failing second row. The second row has a
  // fraction in the integer column, a field the staged table lacks, or a table with no staged
  // file.
  const Case cases[] = {
      {"a fraction in an integer column",
       {"PL_TBL_PROJECT_MOC", {{"REG_NO", "TH-000001"}, {"PJT_TYPE_CODE", 1.5}}},
       "PL_TBL_PROJECT_MOC.PJT_TYPE_CODE の値「1.5」は数値に変換できません。"},
      {"a column the staged table lacks",
       {"PL_TBL_PROJECT_MOC", {{"REG_NO", "TH-000001"}, {"NO_SUCH_FIELD", "x"}}},
       "一時フォルダの表 PL_TBL_PROJECT_MOC に項目 NO_SUCH_FIELD がありません。"},
      {"a staged table file that is missing",
       {"PL_TBL_PROJECT_PRIVATE", {{"REG_NO", "TH-000001"}}},
       "一時フォルダの表ファイル「PL_TBL_PROJECT_PRIVATE.cds」を開けません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh TDataModule1 for each case, so no rows from an earlier case are still pending.
    TDataModule1 tables(temp_);
    try {
      tables.WriteRows({{"NT_TBL_MAIN", {{"REG_NO", "TH-000001"}}}, c.last});
      ADD_FAILURE() << "no error";
    } catch (const StagedTableError& error) {
      // rfind at position 0 checks that the message begins with the expected text; more text may
      // follow it.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
    // Checked after every case, not only after the last one.
    EXPECT_EQ(test::FolderContents(temp_), before);
  }
}

TEST_F(StagedTables, AFileNameInOtherLettersIsTheTablesFile) {
  test::WriteEmptyTable(temp_, "NT_TBL_MAIN");
  // The file is renamed to other letter case, and WriteRows must still find it.
  fs::rename(temp_ / "NT_TBL_MAIN.cds", temp_ / "nt_tbl_main.CDS");
  TDataModule1 tables(temp_);
  tables.WriteRows({{"NT_TBL_MAIN", {{"REG_NO", "TH-000001"}}}});
  EXPECT_EQ(test::TableRows(temp_ / "nt_tbl_main.CDS", "NT_TBL_MAIN"), (std::vector<Texts>{{{"REG_NO", "TH-000001"}}}));
  // A single file means the rows went into the renamed file and no NT_TBL_MAIN.cds was created
  // beside it.
  EXPECT_EQ(test::FolderContents(temp_).size(), 1u);
}

}  // namespace
}  // namespace tessaline::converter
