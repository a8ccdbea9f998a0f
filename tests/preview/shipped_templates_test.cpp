// The shipped templates filled from a generated, complete dossier: every
// placeholder of a field is filled, and the templates show every field a
// user enters.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "dossier/cost_comparison.h"
#include "dossier/cost_type.h"
#include "dossier/text_table.h"
#include "preview/page_generator.h"
#include "store/data_module.h"
#include "store/schemas.h"
#include "tests/common/sjis_literal.h"
#include "tests/preview/filled_shown_dossier.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::preview {
namespace {

using test::Sj;

// The folder holding the shipped templates, fixed at build time by the TESSALINE_DIST_DIR macro.
const std::filesystem::path kDist = TESSALINE_DIST_DIR;

// The one-row tables a complete dossier has a row in.
const char* const kOneRowTables[] = {"NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE", "NT_TBL_DETAIL_FREE",
                                     "NT_TBL_COMPARE_MAIN"};

// What the controls show for the stored dossier the cursors are on, as the
// entry pages would fill them.
test::FilledShownDossier ShownFromStore(store::TDM1& dm) {
  // Fills the controls the way the entry pages would: grids and their headings, pictures, fixed
  // level texts, postal codes and the comparison boxes.
  test::FilledShownDossier shown;
  store::Cursor& description = dm.cursor("NT_TBL_DESCRIPTION");
  const struct {
    const char* grid;
    const char* counts;
  } grids[] = {{"SUMMARY_TABLE", "SUMMARY"},
               {"FEATURE_TABLE", "FEATURE"},
               {"CNST_METHOD_TABLE", "CNST_METHOD"},
               {"CNST_COST_TABLE", "CNST_COST"},
               {"TEST_TABLE", "TEST_TITLES"}};
  for (const auto& g : grids) {
    // Each grid field holds a table as text; parsing it gives the cells, the heading counts and
    // the title.
    const TableLoad loaded = ParseTableText(description.fieldText(g.grid));
    shown.GridOf(g.grid) = loaded.table.grid;
    // The count names join prefix, grid key and suffix; for SUMMARY this gives "eTCntSUMMARYcol"
    // and "eTCntSUMMARYrow".
    shown.Set(std::string("eTCnt") + g.counts + "col", loaded.table.headingCols)
        .Set(std::string("eTCnt") + g.counts + "row", loaded.table.headingRows)
        .Set(std::string(g.grid) + "_TITLE", loaded.table.title);
  }
  for (const char* picture :
       {"PICTURE_A", "PICTURE_B", "PICTURE_S", "PICTURE_T", "PICTURE_G", "PICTURE_H", "PICTURE_I"})
    shown.Set(picture, dm.cursor("NT_TBL_PICTURE").fieldText(picture));
  for (const char* box : {"Level1", "Level2", "Level3", "Level4", "GRP_TITLE1"}) shown.Set(box, Sj("土工"));
  // Groups 2 to 5 times levels 1 to 4 give sixteen boxes, such as "Level3_4" for level 3 of group
  // 4.
  for (int group = 2; group <= 5; ++group)
    for (int level = 1; level <= 4; ++level)
      shown.Set("Level" + std::to_string(level) + "_" + std::to_string(group), Sj("舗装工"));
  shown.Set("SALES_POST_CODE1", "920").Set("SALES_POST_CODE2", "0001");
  shown.Set("SALES_POST_CODE_BUSINESS1", "100").Set("SALES_POST_CODE_BUSINESS2", "8918");
  // The cost type is stored as a code, so the label shows the text GetCostType gives for that
  // code.
  shown.Set("lblCOST_TYPE", Sj(GetCostType(dm.cursor("NT_TBL_DETAIL").fieldText("COST_TYPE"))));
  store::Cursor& compare = dm.cursor("NT_TBL_COMPARE_MAIN");
  shown.Set("RATE_COST", compare.fieldText("RATE_COST")).Set("RATE_PROCESS", compare.fieldText("RATE_PROCESS"));
  // The change labels are derived from the stored rates, not copied from them.
  shown.Set("Label119", cost_comparison::ChangeValueText(compare.fieldText("RATE_COST")));
  shown.Set("Label217", cost_comparison::ChangeValueText(compare.fieldText("RATE_PROCESS")));
  shown.Set("TOTAL_NEW_TECH", compare.fieldText("N_COST")).Set("TOTAL_OLD_TECH", compare.fieldText("O_COST"));
  return shown;
}

std::set<std::string> PlaceholdersIn(const std::string& page) {
  // The capture group keeps only the name, so "<%=REG_NO%>" yields "REG_NO".
  static const std::regex placeholder("<%=([A-Za-z0-9_]+)%>");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), placeholder); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

// Marks of options not chosen stay in the page; nothing else may.
bool IsMarkOfAnOption(const std::string& name) {
  // Names of option marks left unfilled when their option is not chosen; regex_match requires the
  // whole name to match, so longer names that merely contain one still fail.
  static const std::regex marks(
      "DVLP_TYPE[12]|DVLP_TYPE_CODE[0-9]|OPEN_DIV_CD[0-2]|COMPARE_(COST|PROCESS)[1-3]|"
      "COMPARE_(COST|PROCESS)_RATE[13]|COMPARE_(QUALITY|SAFTY|CONSTRUCT|ENV)[1-3]|FREE_ITEM[12][1-3]|"
      "CST_TBL_YN[1-5]|CERTIFY_PATENT_STAT[1-5]|CERTIFY_IDEA_STAT[1-4]|CYCLE_COST|EVALUATE_ORGAN");
  return std::regex_match(name, marks);
}

class ShippedTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dm.DataModuleCreate(), store::StartResult::kOpened);
    // The first generated dossier with a row in every one-row table.
    store::Cursor& main = dm.main();
    // Walks the main rows until every one-row table has a row for the current dossier; returning
    // leaves the cursors on that dossier for the tests.
    for (main.first(); !main.eof(); main.next()) {
      bool complete = true;
      for (const char* table : kOneRowTables) complete = complete && !dm.cursor(table).isEmpty();
      if (complete) return;
      // Stops on the last row instead of stepping past it.
      if (main.position() == main.rowCount() - 1) break;
    }
    FAIL() << "no complete dossier among the generated ones";
  }

  // The number given to the folder sets how many dossiers are generated, here twelve.
  store::testing::ProgramFolderOnDisk disk{12};
  test::ScriptedMessages messages;
  store::TDM1 dm{disk.folder(), messages};
};

TEST_F(ShippedTemplates, EveryFieldPlaceholderIsFilled) {
  const test::FilledShownDossier shown = ShownFromStore(dm);
  for (int tab = 0; tab < kSectionTabs; ++tab) {
    SCOPED_TRACE(TemplateFileName(tab));
    const std::string templateText = store::ReadWholeFile(kDist / TemplateFileName(tab));
    // A template with no placeholders would pass the loop below trivially, so an empty set fails
    // first.
    ASSERT_FALSE(PlaceholdersIn(templateText).empty());
    const std::string page = BuildPage(templateText, dm, shown, disk.folder());
    // Any placeholder still in the built page must be an unchosen option mark.
    for (const std::string& name : PlaceholdersIn(page)) EXPECT_TRUE(IsMarkOfAnOption(name)) << "<%=" << name << "%>";
    // The built page must survive a CP932 to UTF-8 to CP932 round trip.
    EXPECT_TRUE(Utf8ToCp932(Cp932ToUtf8(page)).ok());
  }
}

// Every schema field not matched by notShown must appear in the whole dossier template.
TEST_F(ShippedTemplates, WholeDossierShowsEveryEnteredField) {
  // Fields the entry pages never edit (carried from older data), codes
  // shown through their texts, and figures shown through the comparison's
  // own boxes.
  static const std::regex notShown(
      "GATHER_MOC_CODE|TECH_GRP_CODE|TECH_EVAL_YN|TECH_EVAL_RSLT|GRP_CODE[1-5]|GRP[2-5]_CODE[2-5]|"
      "DVLP_COOPERATIVE|FLG|WORD_FLG|DVLP_COMPANY_CODE|REG_VERSION|DB_RENEW_DATE|LEVEL[1-4]_COMBO[2-5]?|"
      "DATA_TYPE_CODE|COMPARE_BASE_YN|COMPARE_(PROCESS|COST)_RATE|COMPARE_MAN_COUNT.*|COMPARE_CONST_MANAGE.*|"
      "COMPARE_PURPOSE.*|POLICY_TECH_YN|RECOMMEND_.*|THEME_TECH_YN|EVALUATE_ORGAN_CODE|CERTIFY_PATENT_NO|"
      "REC_ID|N_COST|O_COST|RATE_COST|RATE_PROCESS|.*MAN_COUNT|NEWTECH_COST_.*|OLDTECH_COST_.*");
  // The template is CP932 on disk; converting it makes the searched text match the UTF-8 field
  // names.
  const std::string templateText = Cp932ToUtf8(store::ReadWholeFile(kDist / "Template.htm"));
  for (const char* table : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE",
                            "NT_TBL_DETAIL_FREE", "NT_TBL_COMPARE_MAIN"}) {
    for (const store::FieldDef& field : store::SchemaOf(table).fields) {
      if (std::regex_match(field.name, notShown)) continue;
      // The search leaves out the closing "%>", so any placeholder that starts with the field name
      // also counts.
      EXPECT_NE(templateText.find("<%=" + field.name), std::string::npos) << table << "." << field.name;
    }
  }
  // The blocks the generator builds.
  for (const char* block : {"PL_TBL_PROJECT_MOC", "PL_TBL_PROJECT_PRIVATE", "SALES_OTHER_TABLE", "EVL_TABLE",
                            "NT_TBL_COMPARE_DETAIL", "NT_TBL_COMPARE_DETAIL2", "CYCLE_COST", "TOTAL_NEW_TECH",
                            "TOTAL_OLD_TECH", "RATE_COST1", "RATE_PROCESS1", "GRP_TITLE1", "EVALUATE_ORGAN"})
    EXPECT_NE(templateText.find(std::string("<%=") + block + "%>"), std::string::npos) << block;
}

// Tab 0 is left out; the placeholders of the other section templates together must equal exactly
// those of Template.htm, so neither side may have one the other lacks.
TEST_F(ShippedTemplates, SectionTemplatesTogetherMakeTheWholeDossier) {
  std::set<std::string> sections;
  for (int tab = 1; tab < kSectionTabs; ++tab) {
    const std::set<std::string> names = PlaceholdersIn(store::ReadWholeFile(kDist / TemplateFileName(tab)));
    sections.insert(names.begin(), names.end());
  }
  EXPECT_EQ(sections, PlaceholdersIn(store::ReadWholeFile(kDist / "Template.htm")));
}

}  // namespace
}  // namespace tessaline::preview
