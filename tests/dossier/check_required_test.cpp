// The completeness check over what the controls show, with the code tables
// of the classification levels, and the check report of a stored dossier
// with the captions of its lines.
#include "dossier/check_required.h"

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "dossier/check_report.h"
#include "dossier/field_captions.h"
#include "store/data_module.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/shown_texts.h"

namespace tessaline::store {
namespace {

using testing::ProgramFolderOnDisk;
using testing::WriteTable;

// The number of the one stored dossier. The main cursor is located on this number.
constexpr const char* kRegNo = "XXK-000001";

// The titles in the code tables and in the shown texts are CP932 bytes. Literals written in UTF-8
// go through the converter so that they compare equal.
std::string Sj(const char* utf8) { return Utf8ToCp932(utf8).bytes; }

// One dossier and the level code tables: 101 and 102 at level 1; below 101
// a titled entry at each level down to 3, below 102 only an untitled one.
struct CodeStore {
  // The main table file is written before DataModuleCreate, so the open reads it. opened is false
  // if the open fails or the dossier cannot be located, and each test asserts it. Each level code
  // is the one above it with two digits appended: 101, then 10101, then 1010101.
  CodeStore() {
    WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", kRegNo}}});
    opened = dm.DataModuleCreate() == StartResult::kOpened && dm.main().locate({"REG_NO"}, {Value(kRegNo)});
    // The code table rows are appended through the opened module, after the open.
    const auto add = [this](const char* table, std::int64_t code, const char* title) {
      dm.table(table).appendRow({Value(code), Value(Sj(title))});
    };
    add("NT_STBL_INFO_GRP3", 101, "共通工");
    add("NT_STBL_INFO_GRP3", 102, "土工");
    add("NT_STBL_INFO_GRP4", 10101, "作業土工");
    // 10201 has an empty title. This is the only entry below 102, and the
    // UntitledEntriesOfferNothing case shows that such an entry offers no choice.
    add("NT_STBL_INFO_GRP4", 10201, "");
    add("NT_STBL_INFO_GRP5", 1010101, "床掘り");
  }
  // Reads a field of the located main row. This is how the tests see which codes the completion
  // wrote.
  std::string Code(const char* field) { return dm.main().fieldText(field); }

  ProgramFolderOnDisk disk{0};
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  bool opened = false;
};

// A dossier that lacks nothing, down to level 3 of classification 1.
test::ShownTexts Complete() {
  // Each control is keyed by its name. For each classification level, both the shown title
  // (Level1) and the chosen code (LEVEL1_COMBO) are given.
  test::ShownTexts shown;
  shown.texts = {{"TECH_TITLE", "t"},          {"TECH_DVLP_YEAR", "2005"},      {"GRP_TITLE1", "g"},
                 {"Level1", Sj("共通工")},     {"LEVEL1_COMBO", "101"},         {"Level2", Sj("作業土工")},
                 {"LEVEL2_COMBO", "10101"},    {"Level3", Sj("床掘り")},        {"LEVEL3_COMBO", "1010101"},
                 {"SUMMARY_DESC", "s"}};
  return shown;
}

struct Case {
  const char* name;
  std::map<std::string, std::string, std::less<>> changes;  // to Complete(); "" empties
  std::vector<MissingItem> missing;
  // For each field, the code the completion is expected to write. An empty map means the
  // completion writes nothing.
  std::map<std::string, std::string> written;  // codes the completion writes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CheckRequiredTest : public ::testing::TestWithParam<Case> {};

// CheckRequired runs twice on the same shown texts. The first run has no target cursor and acts as
// a report: it must list the same items and leave every expected field empty. The second run gets
// the main cursor and may write the level codes. Running the report first lets the empty-field
// checks prove that it wrote nothing.
TEST_P(CheckRequiredTest, ListsTheMissingItemsAndCompletesLevelsWithoutChoices) {
  CodeStore store;
  ASSERT_TRUE(store.opened);
  test::ShownTexts shown = Complete();
  // A change replaces a control's text, and "" makes the control empty.
  for (const auto& [control, text] : GetParam().changes) shown.texts[control] = text;

  // The report lists the same and writes nothing.
  const RequiredResult report = CheckRequired(store.dm, shown, nullptr);
  EXPECT_EQ(report.missing, GetParam().missing);
  EXPECT_FALSE(report.completed);
  for (const auto& [field, code] : GetParam().written) EXPECT_EQ(store.Code(field.c_str()), "") << field;

  const RequiredResult result = CheckRequired(store.dm, shown, &store.dm.main());
  EXPECT_EQ(result.missing, GetParam().missing);
  // completed is true exactly when the case expects some code to be written.
  EXPECT_EQ(result.completed, !GetParam().written.empty());
  for (const auto& [field, code] : GetParam().written) EXPECT_EQ(store.Code(field.c_str()), code) << field;
}

// In the first case nothing is missing. No level-4 entry exists below 1010101, so the completion
// writes level 3's code with "00" appended: 1010101 becomes 101010100.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRequiredTest,
    ::testing::Values(
        Case{"NothingMissingWithoutConventionalTechnology", {}, {}, {{"LEVEL4_COMBO", "101010100"}}},
        Case{"EverythingEmpty",
             {{"TECH_TITLE", ""}, {"TECH_DVLP_YEAR", ""}, {"GRP_TITLE1", ""}, {"Level1", ""}, {"SUMMARY_DESC", ""}},
             {{"･ 技術名称", "TbsPattern1", "TECH_TITLE"},
              {"･ 技術開発年(半角で数値)", "TbsPattern1", "TECH_DVLP_YEAR"},
              {"･ 区分(選択)", "TbsPattern1", "GRP_TITLE1"},
              {"･ 分類(選択)", "TbsPattern1", "Level1"},
              {"･ 概要の文章", "PageControl2", "SUMMARY_DESC"}},
             {}},
        Case{"BlanksAndLineBreaksOnlyAreEmpty",
             {{"TECH_TITLE", " \x81\x40 "},
              {"TECH_DVLP_YEAR", "  "},
              {"SUMMARY_DESC", "\r\n"},
              {"COMPARE_TECH_TITLE", "c"},
              {"BASE_VALUE", "\t"},
              {"BASE_UNIT", "\r\n \r\n"}},
             {{"･ 技術名称", "TbsPattern1", "TECH_TITLE"},
              {"･ 技術開発年(半角で数値)", "TbsPattern1", "TECH_DVLP_YEAR"},
              {"･ 概要の文章", "PageControl2", "SUMMARY_DESC"},
              {"･ 基準とする数量(活用の効果の根拠)", "TabSheet3", "BASE_VALUE"},
              {"･ 単位(活用の効果の根拠)", "TabSheet3", "BASE_UNIT"}},
             {{"LEVEL4_COMBO", "101010100"}}},
        Case{"SecondClassificationStopsAtLevelOne",
             {{"Level1_2", Sj("共通工")}, {"LEVEL1_COMBO2", "101"}},
             {{"･ 分類2(選択)", "TbsPattern1", "Level2_2"}},
             {{"LEVEL4_COMBO", "101010100"}}},
        Case{"LevelThreeMissingWhereItOffersChoices",
             {{"Level3", ""}, {"LEVEL3_COMBO", ""}},
             {{"･ 分類(選択)", "TbsPattern1", "Level3"}},
             {}},
        Case{"UntitledEntriesOfferNothing",
             {{"Level1", Sj("土工")},
              {"LEVEL1_COMBO", "102"},
              {"Level2", ""},
              {"LEVEL2_COMBO", ""},
              {"Level3", ""},
              {"LEVEL3_COMBO", ""}},
             {},
             {{"LEVEL2_COMBO", "10200"}, {"LEVEL3_COMBO", "1020000"}, {"LEVEL4_COMBO", "102000000"}}},
        Case{"FifthClassificationCompleted",
             {{"Level1_5", Sj("土工")}, {"LEVEL1_COMBO5", "102"}},
             {},
             {{"LEVEL4_COMBO", "101010100"}, {"LEVEL2_COMBO5", "10200"}, {"LEVEL4_COMBO5", "102000000"}}},
        Case{"ComparisonBasis",
             {{"COMPARE_TECH_TITLE", "c"}, {"BASE_UNIT", "m"}},
             {{"･ 基準とする数量(活用の効果の根拠)", "TabSheet3", "BASE_VALUE"}},
             {{"LEVEL4_COMBO", "101010100"}}},
        Case{"ComparisonBasisWithBothMissing",
             {{"COMPARE_TECH_TITLE", "c"}, {"TECH_TITLE", ""}},
             {{"･ 技術名称", "TbsPattern1", "TECH_TITLE"},
              {"･ 基準とする数量(活用の効果の根拠)", "TabSheet3", "BASE_VALUE"},
              {"･ 単位(活用の効果の根拠)", "TabSheet3", "BASE_UNIT"}},
             {{"LEVEL4_COMBO", "101010100"}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the captions are used. A fixed heading comes first, then an empty line, then one caption
// per line joined by CRLF, with no line break after the last caption.
TEST(MissingItemsMessage, ListsEachItemOnALineOfItsOwn) {
  EXPECT_EQ(MissingItemsMessage({{"･ 技術名称", "", ""}, {"･ 分類2(選択)", "", ""}}),
            "以下の入力必須項目が未入力であるため、登録用ファイルが作成できません。\r\n入力必須項目に入力して下さい。\r\n"
            "（分類2～分類5は必須入力ではありませんが、レベル1を選択した場合は\r\n　下位のレベルを必ず選択して下さい。）\r\n"
            "\r\n･ 技術名称\r\n･ 分類2(選択)");
}

TEST(CheckReport, ListsEveryFailureOfAStoredDossierAndChangesNothing) {
  ProgramFolderOnDisk disk{0};
  // A first line of tab-separated numbers, then a line of 2100 characters. That is more than the
  // 2000 named in the message.
  const std::string longTable = "1\t1\t0\t0\r\n" + std::string(2100, 'a') + "\r\n";
  WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN",
             {{{"REG_NO", kRegNo}, {"TECH_DVLP_YEAR", "20x5"}, {"LEVEL1_COMBO", "102"}}});
  WriteTable(disk.store("NT_TBL_DETAIL.cds"), "NT_TBL_DETAIL",
             {{{"REG_NO", kRegNo}, {"EVALUATE_MOC_NO", "12"}, {"SALES_POST_CODE", Sj("〒12-3456")}}});
  WriteTable(disk.store("NT_TBL_DESCRIPTION.cds"), "NT_TBL_DESCRIPTION",
             {{{"REG_NO", kRegNo}, {"SUMMARY_TABLE", longTable}}});
  WriteTable(disk.store("NT_TBL_PICTURE.cds"), "NT_TBL_PICTURE", {{{"REG_NO", kRegNo}, {"PICTURE_B", "b"}}});
  WriteTable(disk.store("NT_TBL_INFO_IMAGES.cds"), "NT_TBL_INFO_IMAGES",
             {{{"REG_NO", kRegNo}, {"IMAGES_TYPE", "B"}, {"IMAGES_FILE", "XXK-000001B.jpg"}}});
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  // The level-1 entry is appended after the open, so that the report finds code 102.
  dm.table("NT_STBL_INFO_GRP3").appendRow({Value(std::int64_t{102}), Value(Sj("土工"))});

  const std::vector<CheckFailure> report = CheckReport(dm, kRegNo);
  std::vector<std::string> controls;
  for (const CheckFailure& failure : report) controls.push_back(failure.control);
  // The empty name is listed once, by the save check that finds it first.
  EXPECT_EQ(controls, (std::vector<std::string>{"TECH_TITLE", "TECH_DVLP_YEAR", "SALES_POST_CODE1", "SUMMARY_TABLE",
                                                "BtnPICTURE_B", "EVALUATE_MOC_DATE", "GRP_TITLE1", "SUMMARY_DESC"}));
  ASSERT_EQ(report.size(), 8U);
  EXPECT_EQ(report[3].message, "概要の表で入力文字数が2000文字を超えています。");
  EXPECT_EQ(report[4].message, "画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。");
  // A completeness item carries its caption as the message, the page, an empty text and -1 between
  // them, and the control last.
  EXPECT_EQ(report[6], (CheckFailure{"･ 区分(選択)", "TbsPattern1", "", -1, "GRP_TITLE1"}));
  // Level 2 of 102 offers nothing: reported as chosen, never written.
  ASSERT_TRUE(dm.main().locate({"REG_NO"}, {Value(kRegNo)}));
  EXPECT_EQ(dm.main().fieldText("LEVEL2_COMBO"), "");
  // The report leaves every dossier table unmodified.
  for (const char* table : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE"})
    EXPECT_FALSE(dm.table(table).modified()) << table;

  // An unknown dossier number gives an empty report.
  EXPECT_TRUE(CheckReport(dm, "XXK-000002").empty());
}

// The lines of the check report of a stored dossier, as the window's list
// and the command line show them: each problem once, its page and field by
// the captions the user knows, never by a control's name.

using Fields = std::map<std::string, std::string>;

// The stored dossier's fields by table, and the expected report lines, each made of the message,
// the page caption and the field caption.
struct ReportCase {
  const char* name;
  std::map<std::string, Fields> tables;  // the dossier's fields besides its number, by table
  std::vector<std::string> lines;        // "message | page | field"
};

// gtest uses this to print a failing parameter by its case name.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Missing in most cases: no category, classification or summary.
const std::string kCategory = "･ 区分(選択) | 名称・分類等 | 区分";
const std::string kClassification = "･ 分類(選択) | 名称・分類等 | 分類１ ＞ レベル１";
const std::string kSummary = "･ 概要の文章 | 概要 | 概要 ＞ 本文";

// The report of a dossier named "t" of 2005 with the fields of `c` besides.
std::vector<std::string> ReportLines(const ReportCase& c) {
  ProgramFolderOnDisk disk{0};
  std::map<std::string, Fields> tables = c.tables;
  tables["NT_TBL_MAIN"].emplace("TECH_TITLE", "t");
  tables["NT_TBL_MAIN"].emplace("TECH_DVLP_YEAR", "2005");
  for (const auto& [table, fields] : tables) {
    std::vector<std::pair<const char*, Value>> row = {{"REG_NO", Value(kRegNo)}};
    for (const auto& [field, text] : fields) row.emplace_back(field.c_str(), Value(text));
    WriteTable(disk.store(table + ".cds"), table, {row});
  }
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  // A failed open gives a single line that no case expects, so the test fails on the comparison
  // instead of stopping.
  if (dm.DataModuleCreate() != StartResult::kOpened) return {"store not opened"};
  // Level 1 code 101 offers a choice at level 2.
  dm.table("NT_STBL_INFO_GRP3").appendRow({Value(std::int64_t{101}), Value(Sj("共通工"))});
  dm.table("NT_STBL_INFO_GRP4").appendRow({Value(std::int64_t{10101}), Value(Sj("作業土工"))});
  std::vector<std::string> lines;
  for (const CheckFailure& entry : CheckReport(dm, kRegNo))
    lines.push_back(entry.message + " | " + PageCaption(entry.page) + " | " + FieldCaption(entry.control));
  return lines;
}

class CheckReportLines : public ::testing::TestWithParam<ReportCase> {};

TEST_P(CheckReportLines, NameEachProblemOnceByItsCaptions) { EXPECT_EQ(ReportLines(GetParam()), GetParam().lines); }

// Each case adds one problem to a dossier that otherwise lacks its category, classification and
// summary. The expected order shows where in the report that problem falls.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckReportLines,
    ::testing::Values(
        // The save check and the completeness check both find an empty name.
        ReportCase{"EmptyNameListedOnce",
                   {{"NT_TBL_MAIN", {{"TECH_TITLE", ""}}}},
                   {"名称を入力してください。 | 名称・分類等 | 技術名称", kCategory, kClassification, kSummary}},
        ReportCase{"YearOnTheNamePage",
                   {{"NT_TBL_MAIN", {{"TECH_DVLP_YEAR", "20x5"}}}},
                   {"技術開発年：書式が誤っています。\r\n半角で数値を入力してください。 | 名称・分類等 | 技術開発年",
                    kCategory, kClassification, kSummary}},
        ReportCase{
            "SalesPostCodeOnItsSubPage",
            {{"NT_TBL_DETAIL", {{"SALES_POST_CODE_BUSINESS", Sj("〒12-3456")}}}},
            {"問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。 | 名称・分類等 | "
             "問合せ先 ＞ 営業 ＞ 郵便番号",
             kCategory, kClassification, kSummary}},
        ReportCase{"NoveltyTableTooLong",
                   {{"NT_TBL_DESCRIPTION", {{"FEATURE_TABLE", "1\t1\t0\t0\r\n" + std::string(2100, 'a') + "\r\n"}}}},
                   {"特徴の表で入力文字数が2000文字を超えています。 | 概要 | 表（新規性及び期待される効果）", kCategory,
                    kClassification, kSummary}},
        ReportCase{"OtherPictureWithoutItsFile",
                   {{"NT_TBL_PICTURE", {{"PICTURE_G", "g"}}},
                    {"NT_TBL_INFO_IMAGES", {{"IMAGES_TYPE", "G"}, {"IMAGES_FILE", "XXK-000001G.jpg"}}}},
                   {"画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。 | 概要 | "
                    "その他(写真及びタイトル) ＞ その他の写真1",
                    kCategory, kClassification, kSummary}},
        ReportCase{"MinistryEvaluationWithoutDate",
                   {{"NT_TBL_DETAIL", {{"EVALUATE_MOC_NO", "12"}}}},
                   {"評価年月日を入力してください。 | 施工実績等 | 評価・証明 ＞ 港湾に係る民間技術評価 ＞ 評価年月日",
                    kCategory, kClassification, kSummary}},
        ReportCase{
            "PrivateEvaluationWithoutBody",
            {{"NT_TBL_DETAIL", {{"EVALUATE_PRIVATE_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "2005/04/01"}}}},
            {"評価機関を選択してください。 | 施工実績等 | 評価・証明 ＞ 港湾関連民間技術の確認審査・評価 ＞ 評価機関",
             kCategory, kClassification, kSummary}},
        ReportCase{"ThirdClassificationStopsAtLevelOne",
                   {{"NT_TBL_MAIN", {{"LEVEL1_COMBO3", "101"}}}},
                   {kCategory, kClassification, "･ 分類3(選択) | 名称・分類等 | 分類３ ＞ レベル２", kSummary}},
        ReportCase{"ComparisonBasisMissing",
                   {{"NT_TBL_DETAIL", {{"COMPARE_TECH_TITLE", "c"}}}},
                   {kCategory, kClassification, kSummary,
                    "･ 基準とする数量(活用の効果の根拠) | 従来技術との比較 | 活用の効果の根拠 ＞ 基準とする数量",
                    "･ 単位(活用の効果の根拠) | 従来技術との比較 | 活用の効果の根拠 ＞ 単位"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tessaline::store
