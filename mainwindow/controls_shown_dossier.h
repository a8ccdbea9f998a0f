#pragma once
// What the main form's controls show, read by objectName for the preview.
// The comparison dialog's boxes (totals and rates) and the cost-type text
// are worked out from the stored comparison lines and the detail row while
// the form has no such controls. Kept in this one file so that it can give
// way to the shared implementation over the entry controls.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "common/cost_comparison.h"
#include "common/cost_type.h"
#include "common/number_text.h"
#include "common/shown_dossier.h"
#include "common/string_helpers.h"
#include "pages/text_tables.h"
#include "store/data_module.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

class ControlsShownDossier : public ShownDossier {
 public:
  ControlsShownDossier(const QWidget& form, store::TDM1& dm) : form_(form), dm_(dm) {}

  std::string Text(std::string_view control) const override {
    if (std::optional<std::string> figure = ComparisonFigure(control)) return *figure;
    const QString name = QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
    const QWidget* widget = form_.findChild<QWidget*>(name);
    if (widget == nullptr && control == "lblCOST_TYPE")
      return Sjis(QString::fromStdString(GetCostType(dm_.cursor("NT_TBL_DETAIL").fieldText("COST_TYPE"))));
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return Sjis(edit->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return Sjis(label->text());
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) return Sjis(list->currentText());
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) return Memo(memo->toPlainText());
    if (const auto* memo = qobject_cast<const QTextEdit*>(widget)) return Memo(memo->toPlainText());
    return {};
  }

  TextGrid Grid(std::string_view control) const override {
    const auto* grid = form_.findChild<const pages::TableGrid*>(
        QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
    return grid == nullptr ? TextGrid() : grid->cells();
  }

 private:
  static std::string Sjis(const QString& text) { return ToSjis(text).value_or(std::string()); }
  static std::string Memo(const QString& text) { return ReplaceAll(Sjis(text), "\n", "\r\n"); }

  // The comparison dialog's totals and rates from the stored lines, and the
  // change values beside the comparison's radio groups.
  std::optional<std::string> ComparisonFigure(std::string_view control) const {
    if (control == "RATE_PROCESS") return dm_.cursor("NT_TBL_COMPARE_MAIN").fieldText("RATE_PROCESS");
    if (control == "Label217") return cost_comparison::ChangeValueText(*ComparisonFigure("RATE_PROCESS"));
    if (control == "Label119") return cost_comparison::ChangeValueText(*ComparisonFigure("RATE_COST"));
    if (control != "TOTAL_NEW_TECH" && control != "TOTAL_OLD_TECH" && control != "RATE_COST") return std::nullopt;
    const cost_comparison::CostFigures figures =
        cost_comparison::RecomputeCostFigures(Amounts("NT_TBL_COMPARE_DETAIL1"), Amounts("NT_TBL_COMPARE_DETAIL2"));
    if (control == "TOTAL_NEW_TECH") return FormatNumber(figures.newSum);
    if (control == "TOTAL_OLD_TECH") return FormatNumber(figures.conventionalSum);
    // No comparison row: an empty rate marks no direction.
    if (dm_.cursor("NT_TBL_COMPARE_MAIN").isEmpty()) return std::string();
    return FormatNumber(figures.rate);
  }

  std::vector<std::optional<double>> Amounts(const char* lines) const {
    const store::Cursor& cursor = dm_.cursor(lines);
    const int price = cursor.fieldIndex("PRICE");
    std::vector<std::optional<double>> amounts;
    for (int position = 0; position < cursor.rowCount(); ++position) {
      const store::Value value = cursor.valueAt(position, price);
      double number = 0;
      amounts.push_back(value.isEmpty() || !value.asNumber(number) ? std::nullopt : std::optional<double>(number));
    }
    return amounts;
  }

  const QWidget& form_;
  store::TDM1& dm_;
};

}  // namespace tessaline
