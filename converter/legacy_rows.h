#pragma once
// The rows a legacy conversion adds to the staged tables, with every value
// already in the form its column takes. Nothing is written here: a caller
// appends the rows to the tables in Temp/ only when the whole mapping
// succeeded, so a text that a number or date column cannot take leaves the
// staged tables as they were.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/cmp_file.h"
#include "converter/column_kind.h"
#include "converter/column_value.h"
#include "converter/nt_file.h"

namespace tessaline::converter {

// One row to append: its table and its columns in writing order. Columns not
// named stay empty.
struct StagedRow {
  std::string table;
  std::vector<std::pair<std::string, ColumnValue>> fields;

  // The value given for `field`; nothing when the row does not name it.
  const ColumnValue* Find(std::string_view field) const;
};

// A value that its column cannot take.
struct FieldConversionError {
  std::string table;
  std::string field;
  std::string text;  // the legacy value as text (CP932)
  ColumnKind kind = ColumnKind::Text;

  // The message for the user (UTF-8), naming the column and the text.
  std::string Message() const;
};

struct StagedRows {
  std::vector<StagedRow> rows;                // in writing order; empty on error
  std::optional<FieldConversionError> error;  // the first value no column could take

  bool ok() const { return !error; }
};

// The rows of one new-technology record, table by table: NT_TBL_MAIN,
// NT_TBL_COMPANY, NT_TBL_DETAIL, NT_TBL_DESCRIPTION, NT_TBL_CONST_CONDITION,
// NT_TBL_EVALUATE_RESULT, PL_TBL_PROJECT_MOC, PL_TBL_PROJECT_PRIVATE. Every
// row starts with the record's REG_NO.
StagedRows NewTechRows(const NewTechRecord& record, const ColumnKindOf& kindOf = StoreColumnKind);

// Whether a line record becomes a cost line of the comparison whose REC_ID
// is `indexRecId` (0 when no index record was read): same REC_ID, some text
// that is not all blanks and control characters, and some amount that is not 0.
bool IsConvertedLine(const ComparisonLine& line, std::int32_t indexRecId);

// The NT_TBL_COMPARE_MAIN row of the index record (none without one), then
// one NT_TBL_COMPARE_DETAIL row per line that IsConvertedLine accepts.
StagedRows ComparisonRows(const std::optional<ComparisonIndexRecord>& index, std::span<const ComparisonLine> lines,
                          const ColumnKindOf& kindOf = StoreColumnKind);

}  // namespace tessaline::converter
