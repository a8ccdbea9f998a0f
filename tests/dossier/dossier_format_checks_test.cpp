/*
 * Tests the field format checks run on a dossier's shown texts, and the table-length and
 * heading-count helpers. Each check in FieldFormatChecks() reads a ShownTexts and, on failure,
 * gives a CheckFailure with the message, the tab, the inner sheet, a scroll position and the
 * control to focus. Failures collects every failing check in chain order, so each case fixes both
 * which checks fail and their order. The checks must also stand in CheckChain::Places() in the
 * same order they run.
 */
#include "dossier/dossier_format_checks.h"

#include <gtest/gtest.h>

#include "dossier/text_table_names.h"
#include "tests/common/sjis_literal.h"
#include "tests/support/shown_texts.h"

namespace tessaline {
namespace {

using test::ShownTexts;
using test::Sj;

// Every failure of the field checks, in chain order.
std::vector<CheckFailure> Failures(const ShownTexts& shown) {
  // Every check runs whatever the earlier ones returned, so one case can expect several failures.
  std::vector<CheckFailure> failures;
  for (const FormatCheck& check : FieldFormatChecks())
    if (auto failure = check.check(shown)) failures.push_back(*failure);
  return failures;
}

// Messages are compared in full, CR LF break included, so any change in wording or line break
// fails these tests.
constexpr const char* kYear = "技術開発年：書式が誤っています。\r\n半角で数値を入力してください。";
constexpr const char* kDate = "記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。";
constexpr const char* kPost3 = "問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。";
constexpr const char* kPost4 = "問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。";
constexpr const char* kEvalDate = "評価年月日を入力してください。";
constexpr const char* kOrgan = "評価機関を選択してください。";
constexpr const char* kOtherDate =
    "評価年月日(その他の制度等による証明)：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。";

// One parameterized case: the texts shown besides the title, and the failures expected in chain
// order. The name becomes the test's name.
struct Case {
  const char* name;
  std::map<std::string, std::string, std::less<>> texts;  // besides a technology name
  std::vector<CheckFailure> expected;
};

// Lets gtest print a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Record-count failures sit on TabSheet4 with no inner sheet, and the scroll differs by field: 0
// for the ministry count and 415 for the public and private counts.
CheckFailure Records(const char* message, int scroll, const char* control) {
  return {message, "TabSheet4", "", scroll, control};
}
// Evaluation failures share TabSheet4 and a scroll of 1075; only the inner sheet page and the
// control differ.
CheckFailure Evaluation(const char* message, const char* sheet, const char* control) {
  return {message, "TabSheet4", sheet, 1075, control};
}

class FieldFormatChecksTest : public ::testing::TestWithParam<Case> {};

TEST_P(FieldFormatChecksTest, FailsWithMessageAndPlace) {
  ShownTexts shown;
  shown.texts = GetParam().texts;
  // A title is always set, since an empty title fails on its own and would add a failure to every
  // case.
  shown.texts.emplace("TECH_TITLE", Sj("名称"));
  EXPECT_EQ(Failures(shown), GetParam().expected);
}

// The rules the cases fix: a year or record count takes half-width digits only, so "2OO5", "205",
// full-width digits, "1.5" and "-" fail. A date must be exactly yyyy/mm/dd and a real day. A post
// code part missing or wrong fails on its own control, on each contact's own sheet. Within an
// evaluation group, a wrong date is reported before a missing number, a private number asks for
// its date before the body, and each group reports at most one failure. RESULTS_TEST holding "x"
// raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFormatChecksTest,
    ::testing::Values(
        Case{"EmptyYearPasses", {{"TECH_DVLP_YEAR", ""}}, {}},
        Case{"YearWithLetterO", {{"TECH_DVLP_YEAR", "2OO5"}}, {{kYear, "TbsPattern1", "", 0, "TECH_DVLP_YEAR"}}},
        Case{"YearOfThreeDigits", {{"TECH_DVLP_YEAR", "205"}}, {{kYear, "TbsPattern1", "", 0, "TECH_DVLP_YEAR"}}},
        Case{"FullWidthYear", {{"TECH_DVLP_YEAR", Sj("２００５")}}, {{kYear, "TbsPattern1", "", 0, "TECH_DVLP_YEAR"}}},
        Case{"DateOfNineCharacters", {{"DB_REG_DATE", "2005/4/1"}}, {{kDate, "TbsPattern1", "", 0, "DB_REG_DATE"}}},
        Case{"DateWithDashes", {{"DB_REG_DATE", "2005-04-01"}}, {{kDate, "TbsPattern1", "", 0, "DB_REG_DATE"}}},
        Case{"NoSuchDay", {{"DB_REG_DATE", "2005/02/30"}}, {{kDate, "TbsPattern1", "", 0, "DB_REG_DATE"}}},
        Case{"GoodYearAndDate", {{"TECH_DVLP_YEAR", "2005"}, {"DB_REG_DATE", "2005/04/01"}}, {}},
        Case{"PostCodeWithoutSecondPart",
             {{"SALES_POST_CODE1", "123"}},
             {{kPost4, "TbsPattern1", "TabSheet19", 630, "SALES_POST_CODE2"}}},
        Case{"SalesPostCodeShortFirstPart",
             {{"SALES_POST_CODE_BUSINESS1", "12"}, {"SALES_POST_CODE_BUSINESS2", "3456"}},
             {{kPost3, "TbsPattern1", "TabSheetSales", 630, "SALES_POST_CODE_BUSINESS1"}}},
        Case{"BothContactsWrong",
             {{"SALES_POST_CODE2", "1234"}, {"SALES_POST_CODE_BUSINESS1", "123"}, {"SALES_POST_CODE_BUSINESS2", "12a4"}},
             {{kPost3, "TbsPattern1", "TabSheet19", 630, "SALES_POST_CODE1"},
              {kPost4, "TbsPattern1", "TabSheetSales", 630, "SALES_POST_CODE_BUSINESS2"}}},
        Case{"GoodPostCodes", {{"SALES_POST_CODE1", "123"}, {"SALES_POST_CODE2", "4567"}}, {}},
        Case{"RecordCounts",
             {{"RESULTS_MOC", "1a"}, {"RESULTS_PUBLIC", "-"}, {"RESULTS_PRIVATE", "12"}, {"RESULTS_TEST", "x"}},
             {Records("実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。", 0, "RESULTS_MOC"),
              Records("実績件数（その他公共機関）：書式が誤っています。\r\n半角で数値を入力してください。", 415,
                      "RESULTS_PUBLIC")}},
        Case{"PrivateRecordCount",
             {{"RESULTS_PRIVATE", "1.5"}},
             {Records("実績件数（民間）：書式が誤っています。\r\n半角で数値を入力してください。", 415, "RESULTS_PRIVATE")}},
        Case{"MinistryNumberWithoutDate",
             {{"EVALUATE_MOC_NO", "1"}},
             {Evaluation(kEvalDate, "PageEVALUATE1", "EVALUATE_MOC_DATE")}},
        Case{"MinistryDateWithoutNumber",
             {{"EVALUATE_MOC_DATE", "2005/04/01"}},
             {Evaluation("建設技術評価(番号)を入力してください。", "PageEVALUATE1", "EVALUATE_MOC_NO")}},
        Case{"MinistryDateWrongBeforeMissingNumber",
             {{"EVALUATE_MOC_DATE", "2005/4/01"}},
             {Evaluation("評価年月日(国土交通省)：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。",
                         "PageEVALUATE1", "EVALUATE_MOC_DATE")}},
        Case{"PrivateNumberOnlyAsksForTheDateFirst",
             {{"EVALUATE_PRIVATE_NO", "1"}},
             {Evaluation(kEvalDate, "PageEVALUATE2", "EVALUATE_PRIVATE_DATE")}},
        Case{"PrivateNumberAndDateWithoutBody",
             {{"EVALUATE_PRIVATE_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "2005/04/01"}},
             {Evaluation(kOrgan, "PageEVALUATE2", "EVALUATE_ORGAN_CODE")}},
        Case{"PrivateDateWrongWithNumberAndBody",
             {{"EVALUATE_PRIVATE_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "05/04/01"}, {"EVALUATE_ORGAN_CODE", "x"}},
             {Evaluation("評価年月日(民間)：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。",
                         "PageEVALUATE2", "EVALUATE_PRIVATE_DATE")}},
        Case{"PrivateDateOnly",
             {{"EVALUATE_PRIVATE_DATE", "2005/04/01"}},
             {Evaluation("建設技術(番号)を入力してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_NO")}},
        Case{"PrivateBodyOnly",
             {{"EVALUATE_ORGAN_CODE", "x"}},
             {Evaluation("建設技術(番号)を選択してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_NO")}},
        Case{"PrivateBodyAndNumberWithoutDate",
             {{"EVALUATE_ORGAN_CODE", "x"}, {"EVALUATE_PRIVATE_NO", "1"}},
             {Evaluation(kEvalDate, "PageEVALUATE2", "EVALUATE_PRIVATE_DATE")}},
        Case{"PrivateComplete",
             {{"EVALUATE_ORGAN_CODE", "x"}, {"EVALUATE_PRIVATE_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "2005/04/01"}},
             {}},
        Case{"SecondOtherCertificationDate",
             {{"EVALUATE_DATE3", "2005/04/01"}, {"EVALUATE_DATE4", "2005/13/01"}},
             {Evaluation(kOtherDate, "PageEVALUATE3", "EVALUATE_DATE4")}},
        Case{"EachEvaluationGroupFailsOnItsOwn",
             {{"EVALUATE_MOC_NO", "1"}, {"EVALUATE_PRIVATE_DATE", "2005/04/01"}, {"EVALUATE_DATE3", "x"}},
             {Evaluation(kEvalDate, "PageEVALUATE1", "EVALUATE_MOC_DATE"),
              Evaluation("建設技術(番号)を入力してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_NO"),
              Evaluation(kOtherDate, "PageEVALUATE3", "EVALUATE_DATE3")}}),
    [](const auto& param) { return std::string(param.param.name); });

// An empty title gives the first failure, with a scroll of -1, and the date's failure still
// follows it.
TEST(FieldFormatChecks, AMissingNameComesFirstAndLeavesTheScroll) {
  ShownTexts shown;
  shown.texts["DB_REG_DATE"] = "x";
  const std::vector<CheckFailure> failures = Failures(shown);
  ASSERT_EQ(failures.size(), 2U);
  EXPECT_EQ(failures[0], (CheckFailure{"名称を入力してください。", "TbsPattern1", "", -1, "TECH_TITLE"}));
  EXPECT_EQ(failures[1].control, "DB_REG_DATE");
}

TEST(FieldFormatChecks, StandAtTheirPlacesInChainOrder) {
  const auto& places = CheckChain::Places();
  std::ptrdiff_t last = -1;
  for (const FormatCheck& check : FieldFormatChecks()) {
    // Each check's place must be found in Places() and lie after the previous check's place, so
    // checks run in the order the places are listed.
    const auto at = std::find(places.begin(), places.end(), check.place) - places.begin();
    ASSERT_LT(at, static_cast<std::ptrdiff_t>(places.size())) << check.place;
    EXPECT_GT(at, last) << check.place;
    last = at;
  }
}

// The measured length is the grid text laid out as in the comment below, plus the title. With an
// empty title, 7 + 2 + 1989 + 2 = 2000 bytes passes, while a 1990-byte cell gives 2001 and fails.
// A one-byte title lowers both limits by one.
TEST(CheckTableLength, FailsAbove2000BytesWithTheTablesMessage) {
  // "1\t1\t0\t0" + CR LF + the cell + CR LF + the title.
  for (const auto& [cell, title, fails] : {std::tuple{1989, "", false}, std::tuple{1990, "", true},
                                           std::tuple{1988, "T", false}, std::tuple{1989, "T", true}}) {
    ShownTexts shown;
    shown.grids["CNST_COST_TABLE"].Cell(1, 1) = std::string(static_cast<std::size_t>(cell), 'a');
    shown.texts["CNST_COST_TABLE_TITLE"] = title;
    const auto failure = CheckTableLength(shown, "CNST_COST_TABLE");
    EXPECT_EQ(failure.has_value(), fails) << cell << title;
    if (failure) {
      EXPECT_EQ(*failure, (CheckFailure{"施工単価の表で入力文字数が2000文字を超えています。", "PageControl2", "", -1,
                                        "CNST_COST_TABLE"}));
    }
  }
  // Another table's grid is not measured.
  ShownTexts other;
  // Only the named table's grid is measured: the 3000-byte SUMMARY_TABLE cell fails only when
  // SUMMARY_TABLE is the table checked.
  other.grids["SUMMARY_TABLE"].Cell(1, 1) = std::string(3000, 'a');
  EXPECT_FALSE(CheckTableLength(other, "TEST_TABLE"));
  EXPECT_TRUE(CheckTableLength(other, "SUMMARY_TABLE"));
}

// An empty count shows 0 and any larger one is capped at 3, so both 4 and 33 show 3.
TEST(HeadingCountText, ShowsZeroForEmptyAndAtMostThree) {
  EXPECT_EQ(HeadingCountText(""), "0");
  EXPECT_EQ(HeadingCountText("2"), "2");
  EXPECT_EQ(HeadingCountText("3"), "3");
  EXPECT_EQ(HeadingCountText("4"), "3");
  EXPECT_EQ(HeadingCountText("33"), "3");
}

}  // namespace
}  // namespace tessaline
