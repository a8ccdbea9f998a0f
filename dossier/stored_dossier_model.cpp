#include "dossier/stored_dossier_model.h"

#include <optional>
#include <span>
#include <vector>

#include "common/cp932_codec.h"
#include "common/number_text.h"
#include "dossier/classification_names.h"
#include "dossier/comparison_rows.h"
#include "dossier/cost_comparison.h"
#include "dossier/cost_type.h"
#include "dossier/entry_controls.h"
#include "dossier/post_code.h"
#include "dossier/text_table.h"
#include "dossier/text_table_names.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace {

// The one-row tables of a dossier whose fields the entry pages and the
// comparison dialog show in edits and memos named as the fields.
constexpr const char* kDossierTables[] = {"NT_TBL_MAIN",        "NT_TBL_DETAIL",  "NT_TBL_DETAIL_FREE",
                                          "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE", "NT_TBL_COMPARE_MAIN"};

// A lookup list: the control, the table and field it shows, its code table and the
// table's shown field.
struct LookupList {
  const char* control;
  const char* table;
  const char* field;
  const char* codes;
  const char* display;
};
constexpr LookupList kLookups[] = {
    {"GRP_TITLE1", "NT_TBL_MAIN", "GRP_CODE1", "NT_STBL_INFO_GRP1", "GRP_TITLE1"},
    {"EVALUATE_ORGAN_CODE", "NT_TBL_DETAIL", "EVALUATE_ORGAN_CODE", "NT_STBL_INFO_EV_ORGAN", "EVALUATE_ORGAN"},
};

constexpr char kPictureSlots[] = "ABSTGHI";

// Rows of `table` whose `field` holds `key`, in table order.
std::vector<Row> RowsWith(Table& table, std::string_view field, const std::string& key) {
  std::vector<Row> rows;
  const int index = table.fieldIndex(field);
  if (index < 0) return rows;
  for (const RowId id : table.rowsWithKey({index}, key)) rows.push_back(table.row(id));
  return rows;
}

std::string TextOf(const Table& table, const Row& row, std::string_view field) {
  const int index = table.fieldIndex(field);
  return index < 0 ? std::string() : FieldText(row[static_cast<std::size_t>(index)]);
}

// A memo shows its lines however they were stored; its text is read with CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The stored amounts of a comparison's lines of one kind; an empty amount is nothing.
std::vector<std::optional<double>> LineAmounts(Table& lines, const std::string& recId, std::string_view kind) {
  std::vector<std::optional<double>> amounts;
  for (const Row& line : RowsWith(lines, "REC_ID", recId)) {
    if (TextOf(lines, line, "RECORD_TYPE") != kind) continue;
    amounts.push_back(StoredAmount(line[static_cast<std::size_t>(lines.requireField("PRICE"))]));
  }
  return amounts;
}

}  // namespace

StoredDossierModel::StoredDossierModel(TDM1& dm, std::string_view regNo) {
  const std::string key(regNo);
  ReadFields(dm, key);
  ReadLookups(dm, key);
  ReadClassifications(dm);
  ReadTextTables();
  ReadPostCodesAndCounts();
  ReadPictureFiles(dm, key);
  ReadComparison(dm);
}

std::string StoredDossierModel::Text(std::string_view control) const {
  const auto found = texts_.find(control);
  return found == texts_.end() ? std::string() : found->second;
}

TextGrid StoredDossierModel::Grid(std::string_view control) const {
  const auto found = grids_.find(control);
  return found == grids_.end() ? TextGrid() : found->second;
}

void StoredDossierModel::ReadFields(TDM1& dm, const std::string& regNo) {
  for (const char* name : kDossierTables) {
    Table& table = dm.table(name);
    const std::vector<Row> rows = RowsWith(table, "REG_NO", regNo);
    if (rows.empty()) continue;  // the pages show an empty row
    if (table.name() == "NT_TBL_MAIN") found_ = true;
    for (std::size_t f = 0; f < table.fields().size(); ++f)
      texts_[table.fields()[f].name] = WithCrLf(FieldText(rows.front()[f]));
  }
  // The name repeated at the top of the other pages.
  for (const char* echo : {"TECH_TITLE2", "TECH_TITLE3", "TECH_TITLE4"}) texts_[echo] = Text("TECH_TITLE");
  // The cycle costs shown read-only on the comparison page.
  for (const char* field : kCycleCostFields) texts_[std::string(kCycleCostDisplayPrefix) + field] = Text(field);
}

void StoredDossierModel::ReadLookups(TDM1& dm, const std::string& regNo) {
  for (const LookupList& list : kLookups) {
    std::string shown;
    Table& table = dm.table(list.table);
    const std::vector<Row> rows = RowsWith(table, "REG_NO", regNo);
    const Value code = rows.empty() ? Value() : rows.front()[static_cast<std::size_t>(table.requireField(list.field))];
    if (!code.isEmpty()) {
      // The list matches codes as keys, as the lookup selector does.
      Table& codes = dm.table(list.codes);
      const std::span<const RowId> found = codes.rowsWithKey({codes.requireField("CD")}, ValueKey(code));
      if (!found.empty())
        shown = FieldText(codes.row(found.front())[static_cast<std::size_t>(codes.requireField(list.display))]);
    }
    texts_[list.control] = shown;
  }
}

void StoredDossierModel::ReadClassifications(TDM1& dm) {
  for (int k = 1; k <= kClassifications; ++k) {
    for (int n = 1; n <= kClassificationLevels; ++n) {
      const std::string code = Text(ClassificationCodeField(n, k));
      std::string title;
      if (!code.empty()) {
        // The first row of the code, as a walk in table order would find
        // it; the code meets the stored one as a key (10100 as "10100").
        Table& codes = dm.table(ClassificationCodeTable(n));
        const std::span<const RowId> found = codes.rowsWithKey({0}, code);
        if (!found.empty()) title = FieldText(codes.value(found.front(), kClassificationTitleField));
      }
      texts_[ClassificationListName(n, k)] = title;
    }
  }
}

void StoredDossierModel::ReadTextTables() {
  for (const TextTableNames& names : TextTableNamesList()) {
    const std::string stored = Text(names.field);
    const TableLoad load = ParseTableText(stored);
    // A text form that does not read leaves the table empty, as the page does.
    LoadedTable table = load.ok ? load.table : LoadedTable();
    // The grid numbers every row, whatever the table holds.
    for (int row = 1; row < TextGrid::kSize; ++row) table.grid.Cell(0, row) = std::to_string(row);
    grids_[names.field] = table.grid;
    texts_[names.title] = table.title;
    texts_[names.colCount] = HeadingCountText(table.headingCols);
    texts_[names.rowCount] = HeadingCountText(table.headingRows);
    texts_[names.memo] = stored;
    texts_.erase(names.field);  // the grid is no text control
  }
}

void StoredDossierModel::ReadPostCodesAndCounts() {
  for (const PostCodeEdits& edits : kPostCodeEdits) {
    auto [first, second] = SplitPostCode(Text(edits.field));
    texts_[edits.first] = std::move(first);
    texts_[edits.second] = std::move(second);
  }
  for (const char* count : kRecordCountFields)
    if (Text(count).empty()) texts_.insert_or_assign(count, std::string(1, '0'));
}

void StoredDossierModel::ReadPictureFiles(TDM1& dm, const std::string& regNo) {
  Table& images = dm.table("NT_TBL_INFO_IMAGES");
  const std::vector<Row> rows = RowsWith(images, "REG_NO", regNo);
  for (const char* slot = kPictureSlots; *slot != '\0'; ++slot) {
    std::string shown;
    for (const Row& row : rows) {
      if (TextOf(images, row, "IMAGES_TYPE") != std::string(1, *slot)) continue;
      shown = TextOf(images, row, "IMAGES_ORIGINAL");
      break;
    }
    texts_[std::string("ImagePath_") + *slot] = shown;
  }
}

void StoredDossierModel::ReadComparison(TDM1& dm) {
  texts_["lblCOST_TYPE"] = Utf8ToCp932(GetCostType(Text("COST_TYPE"))).bytes;
  texts_["Label119"] = cost_comparison::ChangeValueText(Text("RATE_COST"));
  texts_["Label217"] = cost_comparison::ChangeValueText(Text("RATE_PROCESS"));
  // The dialog's running totals: the sums of the stored lines of each kind.
  cost_comparison::CostFigures figures;
  if (const std::optional<double> recId = ParseNumber(Text("REC_ID"))) {
    Table& lines = dm.table("NT_TBL_COMPARE_DETAIL");
    const std::string key = ValueKey(Value(*recId));
    figures = cost_comparison::RecomputeCostFigures(LineAmounts(lines, key, "0"), LineAmounts(lines, key, "1"));
  }
  texts_["TOTAL_NEW_TECH"] = FormatNumber(figures.newSum);
  texts_["TOTAL_OLD_TECH"] = FormatNumber(figures.conventionalSum);
}

}  // namespace tessaline::store
