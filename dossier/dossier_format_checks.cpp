/*
 * Holds a dossier's field format checks as a table of named lambdas over the shown values. Each
 * check returns nothing, or one CheckFailure naming the message, page, sub-page, scroll position
 * and control to focus. FieldFormatChecks hands the table out in its declared order.
 * CheckTableLength tests one text table against its title, through the names TextTableNamed gives.
 */
#include "dossier/dossier_format_checks.h"

#include <string>

#include "common/date_text.h"
#include "common/number_text.h"
#include "dossier/entry_controls.h"
#include "dossier/text_table.h"
#include "dossier/text_table_names.h"

namespace tessaline {

namespace {

using Result = std::optional<CheckFailure>;

constexpr int kUnchanged = -1;
constexpr int kContactScroll = 630;
constexpr int kEvaluationScroll = 1075;
constexpr const char* kNamePage = "TbsPattern1";
constexpr const char* kRecordsPage = "TabSheet4";
constexpr const char* kDateFormat = "：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。";

// Fills the five parts in the order CheckFailure declares them.
Result Failure(std::string message, const char* page, const char* subPage, int scroll, const char* control) {
  return CheckFailure{std::move(message), page, subPage, scroll, control};
}

Result EvaluationFailure(std::string message, const char* subPage, const char* control) {
  return Failure(std::move(message), kRecordsPage, subPage, kEvaluationScroll, control);
}

// The length is tested before IsIntegerText, so "023" or "20234" fail for a count of 4.
bool HasExactDigits(const std::string& text, std::size_t count) { return text.size() == count && IsIntegerText(text); }

// The sub-page a contact's post-code edits stand on.
constexpr const char* kTechnicalSheet = "TabSheet19";
constexpr const char* kSalesSheet = "TabSheetSales";

// Checked only when one of the two parts is given.
Result CheckPostCode(const ShownDossier& shown, const PostCodeEdits& edits, const char* sheet) {
  const std::string first = shown.Text(edits.first), second = shown.Text(edits.second);
  // Both parts empty passes. Once either is given, both are required, the first tested before the
  // second, so the failure names the first bad part.
  if (first.empty() && second.empty()) return {};
  if (!HasExactDigits(first, 3))
    return Failure("問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。", kNamePage,
                   sheet, kContactScroll, edits.first);
  if (!HasExactDigits(second, 4))
    return Failure("問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。", kNamePage,
                   sheet, kContactScroll, edits.second);
  return {};
}

Result CheckRecordCount(const ShownDossier& shown, const char* field, const char* message, int scroll) {
  const std::string text = shown.Text(field);
  // An empty count passes; only non-empty text that is no integer fails, on the records page with
  // no sub-page.
  if (text.empty() || IsIntegerText(text)) return {};
  return Failure(message, kRecordsPage, "", scroll, field);
}

Result CheckMinistryEvaluation(const ShownDossier& shown) {
  const std::string no = shown.Text("EVALUATE_MOC_NO"), day = shown.Text("EVALUATE_MOC_DATE");
  constexpr const char* kSheet = "PageEVALUATE1";
  // The test order picks the message. A number without a date asks for the date, and a malformed
  // date is reported before a missing number.
  if (!no.empty() && day.empty()) return EvaluationFailure("評価年月日を入力してください。", kSheet, "EVALUATE_MOC_DATE");
  if (!day.empty() && !IsDateText(day))
    return EvaluationFailure(std::string("評価年月日(国土交通省)") + kDateFormat, kSheet, "EVALUATE_MOC_DATE");
  if (!day.empty() && no.empty())
    return EvaluationFailure("建設技術評価(番号)を入力してください。", kSheet, "EVALUATE_MOC_NO");
  return {};
}

Result CheckPrivateEvaluation(const ShownDossier& shown) {
  const std::string no = shown.Text("EVALUATE_PRIVATE_NO"), day = shown.Text("EVALUATE_PRIVATE_DATE");
  const bool organ = !shown.Text("EVALUATE_ORGAN_CODE").empty();
  constexpr const char* kSheet = "PageEVALUATE2";
  // Same order as the ministry check, with the organ added. A number alone asks for the date
  // first, then the organ, and the last two tests catch an organ chosen with the number or date
  // still empty.
  if (!no.empty() && day.empty())
    return EvaluationFailure("評価年月日を入力してください。", kSheet, "EVALUATE_PRIVATE_DATE");
  if (!no.empty() && !organ) return EvaluationFailure("評価機関を選択してください。", kSheet, "EVALUATE_ORGAN_CODE");
  if (!day.empty() && !IsDateText(day))
    return EvaluationFailure(std::string("評価年月日(民間)") + kDateFormat, kSheet, "EVALUATE_PRIVATE_DATE");
  if (!day.empty() && no.empty())
    return EvaluationFailure("建設技術(番号)を入力してください。", kSheet, "EVALUATE_PRIVATE_NO");
  if (!day.empty() && !organ) return EvaluationFailure("評価機関を選択してください。", kSheet, "EVALUATE_ORGAN_CODE");
  if (organ && no.empty()) return EvaluationFailure("建設技術(番号)を選択してください。", kSheet, "EVALUATE_PRIVATE_NO");
  if (organ && day.empty())
    return EvaluationFailure("評価年月日を入力してください。", kSheet, "EVALUATE_PRIVATE_DATE");
  return {};
}

Result CheckOtherCertifications(const ShownDossier& shown) {
  // The first of the two dates that fails is reported; both share one message and differ only in
  // the control.
  for (const char* field : {"EVALUATE_DATE3", "EVALUATE_DATE4"}) {
    const std::string text = shown.Text(field);
    if (!text.empty() && !IsDateText(text))
      return EvaluationFailure(std::string("評価年月日(その他の制度等による証明)") + kDateFormat, "PageEVALUATE3",
                               field);
  }
  return {};
}

// FieldFormatChecks returns this array as it stands, so the order of the entries is the order of
// the checks.
const FormatCheck kFieldChecks[] = {
    {"TechTitle",
     [](const ShownDossier& shown) -> Result {
       // Only an empty title fails; text of blanks alone passes here.
       if (!shown.Text("TECH_TITLE").empty()) return {};
       return Failure("名称を入力してください。", kNamePage, "", kUnchanged, "TECH_TITLE");
     }},
    {"DevelopmentYear",
     [](const ShownDossier& shown) -> Result {
       const std::string year = shown.Text("TECH_DVLP_YEAR");
       // An empty year passes here, since the completeness check asks for it. Otherwise it needs
       // exactly four characters reading as an integer, so "98" fails.
       if (year.empty() || HasExactDigits(year, 4)) return {};
       return Failure("技術開発年：書式が誤っています。\r\n半角で数値を入力してください。", kNamePage, "", 0,
                      "TECH_DVLP_YEAR");
     }},
    {"EntryDate",
     [](const ShownDossier& shown) -> Result {
       const std::string date = shown.Text("DB_REG_DATE");
       // An empty date passes, and IsDateText decides any other text.
       if (date.empty() || IsDateText(date)) return {};
       return Failure("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。", kNamePage, "", 0,
                      "DB_REG_DATE");
     }},
    {"PostCodeTechnical", [](const ShownDossier& shown) { return CheckPostCode(shown, kTechnicalPostCode, kTechnicalSheet); }},
    {"PostCodeSales", [](const ShownDossier& shown) { return CheckPostCode(shown, kSalesPostCode, kSalesSheet); }},
    {"RecordCountMoc",
     [](const ShownDossier& shown) {
       return CheckRecordCount(shown, "RESULTS_MOC",
                               "実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。", 0);
     }},
    {"RecordCountPublic",
     [](const ShownDossier& shown) {
       return CheckRecordCount(shown, "RESULTS_PUBLIC",
                               "実績件数（その他公共機関）：書式が誤っています。\r\n半角で数値を入力してください。", 415);
     }},
    {"RecordCountPrivate",
     [](const ShownDossier& shown) {
       return CheckRecordCount(shown, "RESULTS_PRIVATE",
                               "実績件数（民間）：書式が誤っています。\r\n半角で数値を入力してください。", 415);
     }},
    {"EvaluationMinistry", CheckMinistryEvaluation},
    {"EvaluationPrivate", CheckPrivateEvaluation},
    {"EvaluationOther", CheckOtherCertifications},
};

}  // namespace

std::span<const FormatCheck> FieldFormatChecks() { return kFieldChecks; }

std::optional<CheckFailure> CheckTableLength(const ShownDossier& shown, std::string_view field) {
  const TextTableNames& names = TextTableNamed(field);
  // The grid is measured against the table's title text, and a failure focuses the table's field
  // on the text-table page without moving the scroll.
  if (!TableTooLong(shown.Grid(field), shown.Text(names.title))) return {};
  return Failure(names.tooLong, kTextTablePage, "", kUnchanged, names.field);
}

}  // namespace tessaline
