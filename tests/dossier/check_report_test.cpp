// The lines of the check report of a stored dossier, as the window's list
// and the command line show them: each problem once, its page and field by
// the captions the user knows, never by a control's name.
#include "dossier/check_report.h"

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "dossier/field_captions.h"
#include "store/data_module.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

using testing::ProgramFolderOnDisk;
using testing::WriteTable;

constexpr const char* kRegNo = "XXK-000001";

std::string Sj(const char* utf8) { return Utf8ToCp932(utf8).bytes; }

using Fields = std::map<std::string, std::string>;

struct Case {
  const char* name;
  std::map<std::string, Fields> tables;  // the dossier's fields besides its number, by table
  std::vector<std::string> lines;        // "message | page | field"
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Missing in most cases: no category, classification or summary.
const std::string kCategory = "･ 区分(選択) | 名称・分類等 | 区分";
const std::string kClassification = "･ 分類(選択) | 名称・分類等 | 分類１ ＞ レベル１";
const std::string kSummary = "･ 概要の文章 | 概要 | 概要 ＞ 本文";

// The report of a dossier named "t" of 2005 with the fields of `c` besides.
std::vector<std::string> ReportLines(const Case& c) {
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
  if (dm.DataModuleCreate() != StartResult::kOpened) return {"store not opened"};
  // Level 1 code 101 offers a choice at level 2.
  dm.table("NT_STBL_INFO_GRP3").appendRow({Value(std::int64_t{101}), Value(Sj("共通工"))});
  dm.table("NT_STBL_INFO_GRP4").appendRow({Value(std::int64_t{10101}), Value(Sj("作業土工"))});
  std::vector<std::string> lines;
  for (const CheckFailure& entry : CheckReport(dm, kRegNo))
    lines.push_back(entry.message + " | " + PageCaption(entry.page) + " | " + FieldCaption(entry.control));
  return lines;
}

class CheckReportLines : public ::testing::TestWithParam<Case> {};

TEST_P(CheckReportLines, NameEachProblemOnceByItsCaptions) { EXPECT_EQ(ReportLines(GetParam()), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckReportLines,
    ::testing::Values(
        // The save check and the completeness check both find an empty name.
        Case{"EmptyNameListedOnce",
             {{"NT_TBL_MAIN", {{"TECH_TITLE", ""}}}},
             {"名称を入力してください。 | 名称・分類等 | 技術名称", kCategory, kClassification, kSummary}},
        Case{"YearOnTheNamePage",
             {{"NT_TBL_MAIN", {{"TECH_DVLP_YEAR", "20x5"}}}},
             {"技術開発年：書式が誤っています。\r\n半角で数値を入力してください。 | 名称・分類等 | 技術開発年",
              kCategory, kClassification, kSummary}},
        Case{"SalesPostCodeOnItsSubPage",
             {{"NT_TBL_DETAIL", {{"SALES_POST_CODE_BUSINESS", Sj("〒12-3456")}}}},
             {"問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。 | 名称・分類等 | "
              "問合せ先 ＞ 営業 ＞ 郵便番号",
              kCategory, kClassification, kSummary}},
        Case{"NoveltyTableTooLong",
             {{"NT_TBL_DESCRIPTION", {{"FEATURE_TABLE", "1\t1\t0\t0\r\n" + std::string(2100, 'a') + "\r\n"}}}},
             {"特徴の表で入力文字数が2000文字を超えています。 | 概要 | 表（新規性及び期待される効果）", kCategory,
              kClassification, kSummary}},
        Case{"OtherPictureWithoutItsFile",
             {{"NT_TBL_PICTURE", {{"PICTURE_G", "g"}}},
              {"NT_TBL_INFO_IMAGES", {{"IMAGES_TYPE", "G"}, {"IMAGES_FILE", "XXK-000001G.jpg"}}}},
             {"画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。 | 概要 | "
              "その他(写真及びタイトル) ＞ その他の写真1",
              kCategory, kClassification, kSummary}},
        Case{"MinistryEvaluationWithoutDate",
             {{"NT_TBL_DETAIL", {{"EVALUATE_MOC_NO", "12"}}}},
             {"評価年月日を入力してください。 | 施工実績等 | 評価・証明 ＞ 港湾に係る民間技術評価 ＞ 評価年月日",
              kCategory, kClassification, kSummary}},
        Case{"PrivateEvaluationWithoutBody",
             {{"NT_TBL_DETAIL", {{"EVALUATE_PRIVATE_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "2005/04/01"}}}},
             {"評価機関を選択してください。 | 施工実績等 | 評価・証明 ＞ 港湾関連民間技術の確認審査・評価 ＞ 評価機関",
              kCategory, kClassification, kSummary}},
        Case{"ThirdClassificationStopsAtLevelOne",
             {{"NT_TBL_MAIN", {{"LEVEL1_COMBO3", "101"}}}},
             {kCategory, kClassification, "･ 分類3(選択) | 名称・分類等 | 分類３ ＞ レベル２", kSummary}},
        Case{"ComparisonBasisMissing",
             {{"NT_TBL_DETAIL", {{"COMPARE_TECH_TITLE", "c"}}}},
             {kCategory, kClassification, kSummary,
              "･ 基準とする数量(活用の効果の根拠) | 従来技術との比較 | 活用の効果の根拠 ＞ 基準とする数量",
              "･ 単位(活用の効果の根拠) | 従来技術との比較 | 活用の効果の根拠 ＞ 単位"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tessaline::store
