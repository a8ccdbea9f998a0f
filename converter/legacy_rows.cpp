/*
 * Turns parsed legacy records into staged rows whose values already have the form their column
 * takes. NewTechRows and ComparisonRows each drive one RowBuilder. StartRow opens a row, and Set
 * converts a value by the kind that ColumnKindOf gives for its table and column. Finish hands back
 * either every row or, after any failure, none.
 */
#include "converter/legacy_rows.h"

#include "common/cp932_codec.h"
#include "common/string_helpers.h"

namespace tessaline::converter {
namespace {

// Builds rows column by column and stops at the first value that its column
// cannot take.
class RowBuilder {
 public:
  // Holds kindOf by reference, so the function object passed in must outlive the builder; each
  // caller passes its own parameter.
  explicit RowBuilder(const ColumnKindOf& kindOf) : kindOf_(kindOf) {}

  void StartRow(std::string_view table) { result_.rows.push_back(StagedRow{std::string(table), {}}); }

  void Set(std::string_view field, const LegacyValue& value) {
    // Once an error is recorded, later values are skipped, so the error stays the first failure;
    // rows started afterwards stay empty and Finish drops them.
    if (result_.error) return;
    StagedRow& row = result_.rows.back();
    const ColumnKind kind = kindOf_(row.table, field);
    if (auto column = ToColumnValue(value, kind)) {
      row.fields.emplace_back(std::string(field), std::move(*column));
    } else {
      result_.error = FieldConversionError{row.table, std::string(field), LegacyValueText(value), kind};
    }
  }

  // REG_NO always comes first, then the values in the order the layout's field table lists them.
  void AddRow(std::string_view table, const std::string& regNo, const LegacyRow& values) {
    StartRow(table);
    Set("REG_NO", regNo);
    for (const auto& [field, value] : values.fields) Set(field, value);
  }

  // Rvalue-qualified: called as std::move(builder).Finish(), which leaves the builder moved from.
  StagedRows Finish() && {
    if (result_.error) result_.rows.clear();
    return std::move(result_);
  }

 private:
  const ColumnKindOf& kindOf_;
  StagedRows result_;
};

bool HasText(std::string_view text) { return !TrimBlanks(text).empty(); }

}  // namespace

const ColumnValue* StagedRow::Find(std::string_view field) const {
  for (const auto& [name, value] : fields) {
    if (name == field) return &value;
  }
  return nullptr;
}

std::string FieldConversionError::Message() const {
  // Only a Date column is named as a date; a failure in any other kind of column is reported as a
  // number.
  const char* what = kind == ColumnKind::Date ? "日付" : "数値";
  return table + "." + field + " の値「" + Cp932ToUtf8(text) + "」は" + what + "に変換できません。";
}

StagedRows NewTechRows(const NewTechRecord& record, const ColumnKindOf& kindOf) {
  RowBuilder builder(kindOf);
  builder.AddRow("NT_TBL_MAIN", record.regNo, record.main);
  for (const auto& contact : record.contacts) builder.AddRow(kContactArray.table, record.regNo, contact);
  builder.AddRow("NT_TBL_DETAIL", record.regNo, record.detail);
  builder.AddRow("NT_TBL_DESCRIPTION", record.regNo, record.description);
  for (const auto& row : record.conditions) builder.AddRow(kConditionArray.table, record.regNo, row);
  for (const auto& row : record.evaluations) builder.AddRow(kEvaluationArray.table, record.regNo, row);
  for (const auto& row : record.ministryRecords) builder.AddRow(kMocArray.table, record.regNo, row);
  for (const auto& row : record.privateRecords) builder.AddRow(kPrivateArray.table, record.regNo, row);
  return std::move(builder).Finish();
}

// Example: with index REC_ID 7, a line with REC_ID 7, an ITEM of blanks, some METHOD text and
// PRICE 12.5 is kept; the same line with F_VALUE, UNIT_PRICE and PRICE all 0 is dropped.
bool IsConvertedLine(const ComparisonLine& line, std::int32_t indexRecId) {
  const bool hasText = HasText(line.item) || HasText(line.method) || HasText(line.fUnit) || HasText(line.sammary);
  const bool hasAmount = line.fValue != 0 || line.unitPrice != 0 || line.price != 0;
  return line.recId == indexRecId && hasText && hasAmount;
}

StagedRows ComparisonRows(const std::optional<ComparisonIndexRecord>& index, std::span<const ComparisonLine> lines,
                          const ColumnKindOf& kindOf) {
  RowBuilder builder(kindOf);
  if (index) {
    builder.StartRow("NT_TBL_COMPARE_MAIN");
    builder.Set("REC_ID", index->recId);
    builder.Set("REG_NO", index->regNo);
    builder.Set("BASE_VALUE", index->baseValue);
    builder.Set("BASE_UNIT", index->baseUnit);
    builder.Set("N_PROCESS", index->nProcess);
    builder.Set("N_MAN_COUNT", index->nManCount);
    builder.Set("N_COST", index->nCost);
    builder.Set("O_PROCESS", index->oProcess);
    builder.Set("O_MAN_COUNT", index->oManCount);
    builder.Set("O_COST", index->oCost);
    builder.Set("RATE_PROCESS", index->rateProcess);
    builder.Set("RATE_MAN_COUNT", index->rateManCount);
    builder.Set("RATE_COST", index->rateCost);
  }
  // Without an index record, only lines whose REC_ID is 0 can pass IsConvertedLine.
  const std::int32_t indexRecId = index ? index->recId : 0;
  for (const auto& line : lines) {
    if (!IsConvertedLine(line, indexRecId)) continue;
    builder.StartRow("NT_TBL_COMPARE_DETAIL");
    builder.Set("REC_ID", line.recId);
    builder.Set("RECORD_TYPE", line.recordType);
    builder.Set("ORD", line.ord);
    builder.Set("ITEM", line.item);
    builder.Set("METHOD", line.method);
    builder.Set("F_VALUE", line.fValue);
    builder.Set("F_UNIT", line.fUnit);
    builder.Set("UNIT_PRICE", line.unitPrice);
    builder.Set("PRICE", line.price);
    builder.Set("SAMMARY", line.sammary);
  }
  return std::move(builder).Finish();
}

}  // namespace tessaline::converter
