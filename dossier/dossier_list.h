#pragma once
// The dossier list: one line per dossier of the store with what the list
// shows, what a search looks through and the keys it is sorted by. The
// window's list and `tessaline list` share it, so both find and order the
// same dossiers.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/save_dates.h"
#include "store/table.h"

namespace tessaline {

enum class ListColumn { kRegNo, kTitle, kClassification, kDevelopmentYear, kEntryDate, kProblems, kSaved };
inline constexpr std::size_t kListColumnCount = 7;

// The column's name on the command line: "regno", "title", "class", "year",
// "entry", "state", "saved".
const char* ListColumnName(ListColumn column);
// The column's title in the list's header (UTF-8).
const char* ListColumnTitle(ListColumn column);
std::optional<ListColumn> ListColumnNamed(std::string_view name);

struct ListedDossier {
  store::RowId row = 0;  // its row of NT_TBL_MAIN
  // What the columns show, CP932 as stored (the classification: the title
  // of its level-1 code).
  std::array<std::string, kListColumnCount> shown;
  // The searched fields beside the number and the title (shown), CP932:
  // subtitle, developing company, sales company, conventional technology.
  std::array<std::string, 4> alsoSearched;
  // Made when first needed (PrepareSearch, PrepareSortKeys), so that a
  // list nobody searches or sorts costs no more than its texts:
  // byte strings that order as the column sorts (dates as dates, numbers as
  // numbers, text in the Japanese collation), empty for an empty value,
  // one a column once the first is made,
  std::vector<std::string> sortKeys;
  std::array<bool, kListColumnCount> sortKeyMade{};
  // and the search form of the searched fields, one a line.
  std::string searchable;

  const std::string& Shown(ListColumn column) const { return shown[static_cast<std::size_t>(column)]; }
  const std::string& SortKey(ListColumn column) const {
    static const std::string kNone;
    return sortKeys.empty() ? kNone : sortKeys[static_cast<std::size_t>(column)];
  }
};

// The dossiers of the store in stored order; `detail` gives each one's
// sales company and conventional technology, `level1Codes` (the code table
// of the first classification level, read whole) the classification title,
// `saveDates` when each was last saved.
std::vector<ListedDossier> ListDossiers(const store::Table& main, const store::Table& detail,
                                        const store::Table& level1Codes, const store::SaveDates& saveDates = {});

// The state column: "完了" for a dossier whose check report lists nothing,
// else the number of problems it lists ("3件"); empty while not counted.
void SetProblemCount(ListedDossier& dossier, std::optional<int> problems);

// The date column from `saveDates` anew (a dossier saved or imported since
// the list was read).
void SetSaveDates(std::vector<ListedDossier>& dossiers, const store::SaveDates& saveDates);

// Makes what a search of the dossiers, or their sort by `column`, needs.
void PrepareSearch(std::vector<ListedDossier>& dossiers);
void PrepareSortKeys(std::vector<ListedDossier>& dossiers, ListColumn column);

// A search as the user typed it (UTF-8), matched with the search forms of
// both sides; an empty search matches every dossier.
class DossierSearch {
 public:
  explicit DossierSearch(std::string_view typed);
  // `dossier` made ready by PrepareSearch.
  bool Matches(const ListedDossier& dossier) const;
  // Whether `cp932` (one shown text) holds what was searched for; an empty
  // search marks nothing.
  bool Marks(std::string_view cp932) const;

 private:
  bool empty_ = true;
  std::optional<std::string> form_;  // nothing: no dossier can hold what was typed
};

// Whether `a` comes before `b` in the list sorted by `column` (their keys
// made by PrepareSortKeys): empty values last whichever the direction.
bool ListedBefore(const ListedDossier& a, const ListedDossier& b, ListColumn column, bool descending);

// The dossiers that match `search`, as positions into `dossiers`, in the
// order of `column`; equal ones keep their stored order.
std::vector<std::size_t> FindAndSort(std::vector<ListedDossier>& dossiers, const DossierSearch& search,
                                     ListColumn column, bool descending);

}  // namespace tessaline
