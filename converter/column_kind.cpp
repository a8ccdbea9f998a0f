/*
 * Tells the converter which store columns hold dates or numbers. It keeps a fixed list of table
 * and field name pairs and searches it linearly. Every column not listed is treated as text.
 */
#include "converter/column_kind.h"

#include <algorithm>

namespace tessaline::converter {
namespace {

// One listed column: its table, its field and the kind it is stored as.
struct KindedColumn {
  std::string_view table;
  std::string_view field;
  ColumnKind kind;
};

// Names are compared exactly and with case, so each pair must be spelled here as the lookup is
// called. A field shared by two tables, such as PJT_START_DATE, needs one entry for each table.
constexpr KindedColumn kNonTextColumns[] = {
    {"NT_TBL_MAIN", "REG_DATE", ColumnKind::Date},
    {"NT_TBL_MAIN", "DB_REG_DATE", ColumnKind::Date},
    {"NT_TBL_DETAIL", "RESULTS_MOC", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_PUBLIC", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_PRIVATE", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_TECH_USE", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_SPE_TECH", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_TEST", ColumnKind::Number},
    {"NT_TBL_DETAIL", "RESULTS_RECYCLE", ColumnKind::Number},
    {"NT_TBL_DETAIL", "COMPARE_PROCESS_RATE", ColumnKind::Number},
    {"NT_TBL_DETAIL", "COMPARE_COST_RATE", ColumnKind::Number},
    {"NT_TBL_DETAIL", "EVALUATE_MOC_DATE", ColumnKind::Date},
    {"NT_TBL_DETAIL", "EVALUATE_PRIVATE_DATE", ColumnKind::Date},
    {"NT_TBL_DETAIL", "EVALUATE_DATE3", ColumnKind::Date},
    {"NT_TBL_DETAIL", "EVALUATE_DATE4", ColumnKind::Date},
    {"PL_TBL_PROJECT_MOC", "PJT_TYPE_CODE", ColumnKind::Number},
    {"PL_TBL_PROJECT_MOC", "PJT_START_DATE", ColumnKind::Date},
    {"PL_TBL_PROJECT_MOC", "PJT_END_DATE", ColumnKind::Date},
    {"PL_TBL_PROJECT_PRIVATE", "PJT_START_DATE", ColumnKind::Date},
    {"PL_TBL_PROJECT_PRIVATE", "PJT_END_DATE", ColumnKind::Date},
    {"NT_TBL_COMPARE_MAIN", "REC_ID", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "BASE_VALUE", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "N_COST", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "O_COST", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "RATE_COST", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "N_PROCESS", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "O_PROCESS", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "RATE_PROCESS", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "N_MAN_COUNT", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "O_MAN_COUNT", ColumnKind::Number},
    {"NT_TBL_COMPARE_MAIN", "RATE_MAN_COUNT", ColumnKind::Number},
    {"NT_TBL_COMPARE_DETAIL", "REC_ID", ColumnKind::Number},
    {"NT_TBL_COMPARE_DETAIL", "ORD", ColumnKind::Number},
    {"NT_TBL_COMPARE_DETAIL", "F_VALUE", ColumnKind::Number},
    {"NT_TBL_COMPARE_DETAIL", "UNIT_PRICE", ColumnKind::Number},
    {"NT_TBL_COMPARE_DETAIL", "PRICE", ColumnKind::Number},
};

}  // namespace

ColumnKind StoreColumnKind(std::string_view table, std::string_view field) {
  // The scan runs linearly, and the first matching pair wins, so a duplicated pair would keep its
  // first kind.
  const auto* found = std::ranges::find_if(
      kNonTextColumns, [&](const KindedColumn& column) { return column.table == table && column.field == field; });
  // Unlisted pairs fall back to text. (NT_TBL_MAIN, REG_DATE) gives Date, while an unlisted field
  // of NT_TBL_MAIN gives Text.
  return found == std::end(kNonTextColumns) ? ColumnKind::Text : found->kind;
}

}  // namespace tessaline::converter
