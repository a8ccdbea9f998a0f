// The dossier list's search and sort: what a user types finds a dossier
// however either side mixes the widths and scripts Japanese is written in,
// and each column sorts as its values mean.
#include "dossier/dossier_list.h"

#include <map>

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "store/schemas.h"

namespace tessaline {
namespace {

using store::Table;
using store::Value;

std::string Sjis(std::string_view utf8) { return Utf8ToCp932(utf8).bytes; }

struct Dossier {
  std::map<std::string, std::string> main;    // UTF-8 by field
  std::map<std::string, std::string> detail;  // UTF-8 by field
};

Table MakeTable(const std::string& name, const std::vector<std::map<std::string, std::string>>& rows) {
  Table table(name, store::SchemaOf(name).fields);
  for (const auto& fields : rows) {
    store::Row row(table.fields().size());
    for (const auto& [field, text] : fields)
      row[static_cast<std::size_t>(table.requireField(field))] = Value(Sjis(text));
    table.appendRow(std::move(row));
  }
  return table;
}

std::vector<ListedDossier> List(const std::vector<Dossier>& dossiers, const store::SaveDates& saveDates = {}) {
  std::vector<std::map<std::string, std::string>> mains;
  std::vector<std::map<std::string, std::string>> details;
  for (const Dossier& d : dossiers) {
    mains.push_back(d.main);
    auto detail = d.detail;
    detail["REG_NO"] = d.main.at("REG_NO");
    details.push_back(detail);
  }
  const Table main = MakeTable("NT_TBL_MAIN", mains);
  const Table detail = MakeTable("NT_TBL_DETAIL", details);
  const Table level1 = MakeTable("NT_STBL_INFO_GRP3", {{{"CD", "101"}, {"GRP_TITLE3", "道路"}},
                                                         {{"CD", "102"}, {"GRP_TITLE3", "河川"}}});
  return ListDossiers(main, detail, level1, saveDates);
}

// Registration numbers of the dossiers `search` finds, in stored order.
std::vector<std::string> Found(std::vector<ListedDossier>& listed, std::string_view search) {
  std::vector<std::string> numbers;
  for (const std::size_t i : FindAndSort(listed, DossierSearch(search), ListColumn::kRegNo, false))
    numbers.push_back(listed[i].Shown(ListColumn::kRegNo));
  return numbers;
}

TEST(DossierList, SearchFindsEveryWayOfWritingTheSameWord) {
  auto listed = List({
      {{{"REG_NO", "XXK-000123"}, {"TECH_TITLE", "ｺﾝｸﾘｰﾄ補修工法"}}, {}},
      {{{"REG_NO", "XXK-000124"}, {"TECH_TITLE", "ABC工法"}, {"TECH_SUBTITLE", "第１２３号"}}, {}},
      {{{"REG_NO", "XXK-000200"}, {"TECH_TITLE", "鋼橋"}, {"TECH_DVLP_COMPANY", "かわせみ建設"}},
       {{"SALES_COMPANY", "ﾐﾅﾄ販売"}, {"COMPARE_TECH_TITLE", "在来のアンカー工法"}}},
  });
  struct Case {
    const char* search;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"コンクリート", {"XXK-000123"}},   // half-width katakana stored
      {"こんくりーと", {"XXK-000123"}},   // hiragana typed
      {"ｺﾝｸﾘｰﾄ", {"XXK-000123"}},         // half-width typed
      {"ａｂｃ", {"XXK-000124"}},         // full-width letters, other case
      {"abc", {"XXK-000124"}},
      {"123", {"XXK-000123", "XXK-000124"}},  // the number's digits and the full-width ones of a subtitle
      {"１２３号", {"XXK-000124"}},
      {"xxk-000200", {"XXK-000200"}},     // the number with its prefix, other case
      {"000200", {"XXK-000200"}},         // and without
      {"カワセミ", {"XXK-000200"}},       // developing company
      {"みなと", {"XXK-000200"}},         // sales company
      {"アンカー", {"XXK-000200"}},       // conventional technology
      {"", {"XXK-000123", "XXK-000124", "XXK-000200"}},
      {"  ", {"XXK-000123", "XXK-000124", "XXK-000200"}},
      {"トンネル", {}},
      {"\xF0\x9F\x98\x80", {}},  // a character no dossier can hold
  };
  for (const Case& c : cases) EXPECT_EQ(Found(listed, c.search), c.found) << c.search;

  // The cells the list marks follow the same rule; an empty search marks none.
  EXPECT_TRUE(DossierSearch("こんくりーと").Marks(Sjis("ｺﾝｸﾘｰﾄ補修工法")));
  EXPECT_FALSE(DossierSearch("鋼").Marks(Sjis("ABC工法")));
  EXPECT_FALSE(DossierSearch("").Marks(Sjis("ABC工法")));
}

// The column's values top to bottom after sorting.
std::vector<std::string> Sorted(std::vector<ListedDossier>& listed, ListColumn column, bool descending) {
  std::vector<std::string> shown;
  for (const std::size_t i : FindAndSort(listed, DossierSearch(""), column, descending))
    shown.push_back(Cp932ToUtf8(listed[i].Shown(column)));
  return shown;
}

TEST(DossierList, ColumnsSortAsTheirValuesMeanWithEmptyValuesLast) {
  auto listed = List({
      {{{"REG_NO", "XXK-000003"}, {"TECH_TITLE", "う工法"}, {"TECH_DVLP_YEAR", "998"},
        {"DB_REG_DATE", "2024/05/01"}, {"LEVEL1_COMBO", "102"}},
       {}},
      {{{"REG_NO", "XXK-000001"}, {"TECH_TITLE", "イ工法"}, {"TECH_DVLP_YEAR", "2005"},
        {"DB_REG_DATE", "2023/12/31"}, {"LEVEL1_COMBO", "101"}},
       {}},
      {{{"REG_NO", "XXK-000002"}, {"TECH_TITLE", ""}}, {}},
      {{{"REG_NO", "XXK-000004"}, {"TECH_TITLE", "あ工法"}, {"TECH_DVLP_YEAR", "2019"},
        {"DB_REG_DATE", "2024/01/15"}, {"LEVEL1_COMBO", "101"}},
       {}},
  }, {{"XXK-000001", "2024/05/01 09:30"}, {"XXK-000003", "2023/12/31 23:59"}, {"XXK-000004", "2024/05/01 10:05"}});
  struct Case {
    ListColumn column;
    bool descending;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {ListColumn::kRegNo, false, {"XXK-000001", "XXK-000002", "XXK-000003", "XXK-000004"}},
      {ListColumn::kRegNo, true, {"XXK-000004", "XXK-000003", "XXK-000002", "XXK-000001"}},
      // Kana in the reading order whatever the script; the untitled one last.
      {ListColumn::kTitle, false, {"あ工法", "イ工法", "う工法", ""}},
      {ListColumn::kTitle, true, {"う工法", "イ工法", "あ工法", ""}},
      {ListColumn::kDevelopmentYear, false, {"998", "2005", "2019", ""}},
      {ListColumn::kDevelopmentYear, true, {"2019", "2005", "998", ""}},
      {ListColumn::kEntryDate, false, {"2023/12/31", "2024/01/15", "2024/05/01", ""}},
      // The date of the last save to the minute; a dossier never saved here last.
      {ListColumn::kSaved, false, {"2023/12/31 23:59", "2024/05/01 09:30", "2024/05/01 10:05", ""}},
      {ListColumn::kSaved, true, {"2024/05/01 10:05", "2024/05/01 09:30", "2023/12/31 23:59", ""}},
      // The classification shows its level-1 title; equal ones keep stored order.
      {ListColumn::kClassification, false, {"河川", "道路", "道路", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(listed, c.column, c.descending), c.shown)
        << ListColumnName(c.column) << (c.descending ? " descending" : "");

  // The state: complete first, then by the number of problems as a number,
  // a dossier not yet counted last; a new count sorts anew.
  auto count = [&](const char* regNo, int problems) {
    for (ListedDossier& d : listed)
      if (d.Shown(ListColumn::kRegNo) == regNo) SetProblemCount(d, problems);
  };
  count("XXK-000001", 3);
  count("XXK-000003", 0);
  count("XXK-000004", 12);
  EXPECT_EQ(Sorted(listed, ListColumn::kProblems, false), (std::vector<std::string>{"完了", "3件", "12件", ""}));
  count("XXK-000003", 20);
  EXPECT_EQ(Sorted(listed, ListColumn::kProblems, false), (std::vector<std::string>{"3件", "12件", "20件", ""}));
  EXPECT_EQ(Sorted(listed, ListColumn::kProblems, true), (std::vector<std::string>{"20件", "12件", "3件", ""}));
}

TEST(DossierList, ColumnsAreNamedForTheCommandLine) {
  for (const char* name : {"regno", "title", "class", "year", "entry", "state", "saved"})
    EXPECT_EQ(ListColumnName(*ListColumnNamed(name)), std::string(name));
  EXPECT_FALSE(ListColumnNamed("Title"));
}

}  // namespace
}  // namespace tessaline
