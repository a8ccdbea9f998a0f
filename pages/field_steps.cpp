#include "pages/field_steps.h"

#include <QCheckBox>
#include <QComboBox>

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

struct PostCodeEdits {
  const char* field;
  const char* first;
  const char* second;
  const char* sheet;
};
constexpr PostCodeEdits kPostCodes[] = {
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
  for (const PostCodeEdits& edits : kPostCodes) {
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.first))->setTextAndCaret({}, 0);
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.second))->setTextAndCaret({}, 0);
  }
  ShowOtherGoal();
}

void FieldSteps::EditDossier() {
  store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const PostCodeEdits& edits : kPostCodes) {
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
  for (const PostCodeEdits& edits : kPostCodes) {
    const QString joined = JoinPostCode(Text(edits.first), Text(edits.second));
    if (FromSjis(detail.fieldText(edits.field)) == joined) continue;
    detail.setValue(edits.field, ToSjis(joined).value_or(std::string()));
  }
}

bool FieldSteps::Fail(const char* message, const char* page, int scrollPosition, const char* field) {
  messages_.Show(Message{kTitle, message, MessageIcon::Error, kOk});
  // The entry pages are known by their panels, the sub-pages by name.
  QWidget* shown = std::string_view(page) == "TbsPattern1" ? pages_.Panel(0)
                   : std::string_view(page) == "TabSheet4" ? pages_.Panel(3)
                                                           : pages_.Control(QString::fromLatin1(page));
  form_.ShowField(shown, scrollPosition, pages_.Control(QString::fromLatin1(field)));
  return false;
}

bool FieldSteps::CheckDossier() {
  return CheckNameYearDate() && CheckPostCodes() && CheckRecordCounts() && CheckEvaluations();
}

bool FieldSteps::CheckNameYearDate() {
  if (Text("TECH_TITLE").isEmpty()) return Fail("名称を入力してください。", "TbsPattern1", kUnchanged, "TECH_TITLE");
  const QString year = Text("TECH_DVLP_YEAR");
  if (!year.isEmpty() && !(year.size() == 4 && IsIntegerText(year))) {
    return Fail("技術開発年：書式が誤っています。\r\n半角で数値を入力してください。", "TbsPattern1", 0,
                "TECH_DVLP_YEAR");
  }
  const QString date = Text("DB_REG_DATE");
  if (!date.isEmpty() && !IsDate(date)) {
    return Fail("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。", "TbsPattern1", 0,
                "DB_REG_DATE");
  }
  return true;
}

bool FieldSteps::CheckPostCodes() {
  for (const PostCodeEdits& edits : kPostCodes) {
    const QString first = Text(edits.first), second = Text(edits.second);
    if (first.isEmpty() && second.isEmpty()) continue;
    if (!(first.size() == 3 && IsIntegerText(first))) {
      return Fail("問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。", edits.sheet,
                  kContactScroll, edits.first);
    }
    if (!(second.size() == 4 && IsIntegerText(second))) {
      return Fail("問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。", edits.sheet,
                  kContactScroll, edits.second);
    }
  }
  return true;
}

bool FieldSteps::CheckRecordCounts() {
  struct Count {
    const char* field;
    const char* message;
    int scroll;
  };
  static constexpr Count kCounts[] = {
      {"RESULTS_MOC", "実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。", 0},
      {"RESULTS_PUBLIC", "実績件数（その他公共機関）：書式が誤っています。\r\n半角で数値を入力してください。", 415},
      {"RESULTS_PRIVATE", "実績件数（民間）：書式が誤っています。\r\n半角で数値を入力してください。", 415},
  };
  for (const Count& count : kCounts) {
    const QString text = Text(count.field);
    if (!text.isEmpty() && !IsIntegerText(text)) return Fail(count.message, "TabSheet4", count.scroll, count.field);
  }
  return true;
}

bool FieldSteps::CheckEvaluations() {
  const auto fail = [this](const char* message, const char* sheet, const char* field) {
    return Fail(message, sheet, kEvaluationScroll, field);
  };
  constexpr const char* kDateFormat = "：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。";
  static const std::string mocDate = std::string("評価年月日(国土交通省)") + kDateFormat;
  static const std::string privateDate = std::string("評価年月日(民間)") + kDateFormat;
  static const std::string otherDate = std::string("評価年月日(その他の制度等による証明)") + kDateFormat;

  const QString mocNo = Text("EVALUATE_MOC_NO"), mocDay = Text("EVALUATE_MOC_DATE");
  if (!mocNo.isEmpty() && mocDay.isEmpty())
    return fail("評価年月日を入力してください。", "PageEVALUATE1", "EVALUATE_MOC_DATE");
  if (!mocDay.isEmpty() && !IsDate(mocDay)) return fail(mocDate.c_str(), "PageEVALUATE1", "EVALUATE_MOC_DATE");
  if (!mocDay.isEmpty() && mocNo.isEmpty()) {
    return fail("建設技術評価(番号)を入力してください。", "PageEVALUATE1", "EVALUATE_MOC_NO");
  }

  const QString no = Text("EVALUATE_PRIVATE_NO"), day = Text("EVALUATE_PRIVATE_DATE");
  const bool organ = !Text("EVALUATE_ORGAN_CODE").isEmpty();
  if (!no.isEmpty() && day.isEmpty())
    return fail("評価年月日を入力してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_DATE");
  if (!no.isEmpty() && !organ) return fail("評価機関を選択してください。", "PageEVALUATE2", "EVALUATE_ORGAN_CODE");
  if (!day.isEmpty() && !IsDate(day)) return fail(privateDate.c_str(), "PageEVALUATE2", "EVALUATE_PRIVATE_DATE");
  if (!day.isEmpty() && no.isEmpty())
    return fail("建設技術(番号)を入力してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_NO");
  if (!day.isEmpty() && !organ) return fail("評価機関を選択してください。", "PageEVALUATE2", "EVALUATE_ORGAN_CODE");
  if (organ && no.isEmpty()) return fail("建設技術(番号)を選択してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_NO");
  if (organ && day.isEmpty()) return fail("評価年月日を入力してください。", "PageEVALUATE2", "EVALUATE_PRIVATE_DATE");

  for (const char* field : {"EVALUATE_DATE3", "EVALUATE_DATE4"}) {
    const QString text = Text(field);
    if (!text.isEmpty() && !IsDate(text)) return fail(otherDate.c_str(), "PageEVALUATE3", field);
  }
  return true;
}

}  // namespace tessaline::pages
