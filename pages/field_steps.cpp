#include "pages/field_steps.h"

#include <QCheckBox>
#include <QComboBox>

#include <functional>

#include "common/date_text.h"
#include "common/string_helpers.h"
#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/edit.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

constexpr const char* kTitle = "Tessaline";
constexpr int kUnchanged = -1;
constexpr int kContactScroll = 630;
constexpr int kEvaluationScroll = 1075;

constexpr const char* kRecordCounts[] = {"RESULTS_MOC",      "RESULTS_PUBLIC", "RESULTS_PRIVATE", "RESULTS_TECH_USE",
                                         "RESULTS_SPE_TECH", "RESULTS_TEST",   "RESULTS_RECYCLE"};

constexpr FieldSteps::PostCodeEdits kPostCodes[] = {
    {"SALES_POST_CODE", "SALES_POST_CODE1", "SALES_POST_CODE2", "TabSheet19"},
    {"SALES_POST_CODE_BUSINESS", "SALES_POST_CODE_BUSINESS1", "SALES_POST_CODE_BUSINESS2", "TabSheetSales"},
};

bool IsDate(const QString& text) { return IsDateText(text.toStdString()); }

}  // namespace

bool IsIntegerText(const QString& text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  return true;
}

std::pair<QString, QString> SplitPostCode(const QString& stored) {
  const qsizetype mark = stored.indexOf(QStringLiteral("〒"));
  if (mark < 0) return {};
  const QString rest = stored.mid(mark + 1);
  const qsizetype dash = rest.indexOf(QLatin1Char('-'));
  if (dash < 0) return {};
  return {rest.left(dash), rest.mid(dash + 1)};
}

QString JoinPostCode(const QString& first, const QString& second) {
  const std::string joined = JoinIfBoth(first.toStdString(), second.toStdString(), "-");
  return joined.empty() ? QString() : QStringLiteral("〒") + QString::fromStdString(joined);
}

FieldSteps::FieldSteps(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages)
    : pages_(pages), dm_(dm), form_(form), messages_(messages) {}

QString FieldSteps::Text(const char* control) const {
  QWidget* widget = pages_.Control(QString::fromLatin1(control));
  if (auto* edit = qobject_cast<Edit*>(widget)) return edit->text();
  if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentText();
  return {};
}

void FieldSteps::ShowOtherGoal() {
  auto* box = pages_.ControlAs<QCheckBox>(QStringLiteral("TERGET_OTHER_YN"));
  QWidget* other = pages_.Control(QStringLiteral("TERGET_OTHER"));
  if (box && other) FieldRules::ShowOtherGoal(*box, *other);
}

void FieldSteps::NewDossier() {
  for (const auto& edits : kPostCodes) {
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.first))->setTextAndCaret({}, 0);
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.second))->setTextAndCaret({}, 0);
  }
  ShowOtherGoal();
}

void FieldSteps::EditDossier() {
  store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const auto& edits : kPostCodes) {
    const auto [first, second] = SplitPostCode(FromSjis(detail.fieldText(edits.field)));
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.first))->setTextAndCaret(first, 0);
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.second))->setTextAndCaret(second, 0);
  }
  for (const char* count : kRecordCounts) {
    pages_.Rules().BeginningWork(*pages_.ControlAs<Edit>(QString::fromLatin1(count)));
  }
  ShowOtherGoal();
}

void FieldSteps::SaveDossier() {
  store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const auto& edits : kPostCodes) {
    const QString joined = JoinPostCode(Text(edits.first), Text(edits.second));
    if (FromSjis(detail.fieldText(edits.field)) == joined) continue;
    detail.setValue(edits.field, ToSjis(joined).value_or(std::string()));
  }
}

namespace {

using Result = std::optional<CheckFailure>;

Result Failure(const char* message, const char* page, const char* subPage, int scroll, const char* control) {
  return CheckFailure{message, page, subPage, scroll, control};
}

}  // namespace

void FieldSteps::PutChecks(CheckChain& chain) {
  const auto put = [&chain](const char* place, std::function<Result()> check) {
    chain.Put(place, NamedCheck{std::move(check), {}});
  };
  put("TechTitle", [this]() -> Result {
    if (!Text("TECH_TITLE").isEmpty()) return {};
    return Failure("名称を入力してください。", "TbsPattern1", "", kUnchanged, "TECH_TITLE");
  });
  put("DevelopmentYear", [this]() -> Result {
    const QString year = Text("TECH_DVLP_YEAR");
    if (year.isEmpty() || (year.size() == 4 && IsIntegerText(year))) return {};
    return Failure("技術開発年：書式が誤っています。\r\n半角で数値を入力してください。", "TbsPattern1", "", 0,
                   "TECH_DVLP_YEAR");
  });
  put("EntryDate", [this]() -> Result {
    const QString date = Text("DB_REG_DATE");
    if (date.isEmpty() || IsDate(date)) return {};
    return Failure("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。", "TbsPattern1", "", 0,
                   "DB_REG_DATE");
  });
  put("PostCodeTechnical", [this] { return CheckPostCode(kPostCodes[0]); });
  put("PostCodeSales", [this] { return CheckPostCode(kPostCodes[1]); });

  struct Count {
    const char* place;
    const char* field;
    const char* message;
    int scroll;
  };
  static constexpr Count kCounts[] = {
      {"RecordCountMoc", "RESULTS_MOC", "実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。",
       0},
      {"RecordCountPublic", "RESULTS_PUBLIC",
       "実績件数（その他公共機関）：書式が誤っています。\r\n半角で数値を入力してください。", 415},
      {"RecordCountPrivate", "RESULTS_PRIVATE", "実績件数（民間）：書式が誤っています。\r\n半角で数値を入力してください。",
       415},
  };
  for (const Count& count : kCounts) {
    put(count.place, [this, &count]() -> Result {
      const QString text = Text(count.field);
      if (text.isEmpty() || IsIntegerText(text)) return {};
      return Failure(count.message, "TabSheet4", "", count.scroll, count.field);
    });
  }
  put("EvaluationMinistry", [this] { return CheckMinistryEvaluation(); });
  put("EvaluationPrivate", [this] { return CheckPrivateEvaluation(); });
  put("EvaluationOther", [this] { return CheckOtherCertifications(); });
}

Result FieldSteps::CheckPostCode(const PostCodeEdits& edits) const {
  const QString first = Text(edits.first), second = Text(edits.second);
  if (first.isEmpty() && second.isEmpty()) return {};
  if (!(first.size() == 3 && IsIntegerText(first))) {
    return Failure("問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。", "TbsPattern1",
                   edits.sheet, kContactScroll, edits.first);
  }
  if (!(second.size() == 4 && IsIntegerText(second))) {
    return Failure("問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。", "TbsPattern1",
                   edits.sheet, kContactScroll, edits.second);
  }
  return {};
}

namespace {

constexpr const char* kDateFormat = "：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。";

Result EvaluationFailure(const std::string& message, const char* sheet, const char* control) {
  return CheckFailure{message, "TabSheet4", sheet, kEvaluationScroll, control};
}

}  // namespace

Result FieldSteps::CheckMinistryEvaluation() const {
  const QString no = Text("EVALUATE_MOC_NO"), day = Text("EVALUATE_MOC_DATE");
  if (!no.isEmpty() && day.isEmpty())
    return EvaluationFailure("評価年月日を入力してください。", "PageEVALUATE1", "EVALUATE_MOC_DATE");
  if (!day.isEmpty() && !IsDate(day))
    return EvaluationFailure(std::string("評価年月日(国土交通省)") + kDateFormat, "PageEVALUATE1", "EVALUATE_MOC_DATE");
  if (!day.isEmpty() && no.isEmpty())
    return EvaluationFailure("建設技術評価(番号)を入力してください。", "PageEVALUATE1", "EVALUATE_MOC_NO");
  return {};
}

Result FieldSteps::CheckPrivateEvaluation() const {
  const QString no = Text("EVALUATE_PRIVATE_NO"), day = Text("EVALUATE_PRIVATE_DATE");
  const bool organ = !Text("EVALUATE_ORGAN_CODE").isEmpty();
  constexpr const char* kSheet = "PageEVALUATE2";
  if (!no.isEmpty() && day.isEmpty())
    return EvaluationFailure("評価年月日を入力してください。", kSheet, "EVALUATE_PRIVATE_DATE");
  if (!no.isEmpty() && !organ) return EvaluationFailure("評価機関を選択してください。", kSheet, "EVALUATE_ORGAN_CODE");
  if (!day.isEmpty() && !IsDate(day))
    return EvaluationFailure(std::string("評価年月日(民間)") + kDateFormat, kSheet, "EVALUATE_PRIVATE_DATE");
  if (!day.isEmpty() && no.isEmpty())
    return EvaluationFailure("建設技術(番号)を入力してください。", kSheet, "EVALUATE_PRIVATE_NO");
  if (!day.isEmpty() && !organ)
    return EvaluationFailure("評価機関を選択してください。", kSheet, "EVALUATE_ORGAN_CODE");
  if (organ && no.isEmpty())
    return EvaluationFailure("建設技術(番号)を選択してください。", kSheet, "EVALUATE_PRIVATE_NO");
  if (organ && day.isEmpty())
    return EvaluationFailure("評価年月日を入力してください。", kSheet, "EVALUATE_PRIVATE_DATE");
  return {};
}

Result FieldSteps::CheckOtherCertifications() const {
  for (const char* field : {"EVALUATE_DATE3", "EVALUATE_DATE4"}) {
    const QString text = Text(field);
    if (!text.isEmpty() && !IsDate(text))
      return EvaluationFailure(std::string("評価年月日(その他の制度等による証明)") + kDateFormat, "PageEVALUATE3",
                               field);
  }
  return {};
}

}  // namespace tessaline::pages
