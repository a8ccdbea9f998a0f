/*
 * Builds the dossier list from the main table, joining each dossier's detail texts and level-1
 * classification title by registration number. Sort keys and search text are made only when a
 * search or sort asks for them. ListDossiers fills the shown texts, then SetProblemCount and
 * SetSaveDates fill the two columns that can change later. FindAndSort calls PrepareSearch and
 * PrepareSortKeys before filtering with DossierSearch and ordering with ListedBefore. Setting a
 * column through SetProblemCount or SetSaveDates clears its sortKeyMade flag, so the next
 * PrepareSortKeys remakes only that key.
 */
#include "dossier/dossier_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include "common/cp932_codec.h"
#include "common/search_text.h"
#include "common/string_helpers.h"
#include "dossier/classification_names.h"
#include "store/value_ops.h"

namespace tessaline {

namespace {

using store::FieldText;
using store::Row;
using store::RowId;
using store::Table;

// Both arrays are indexed by the ListColumn value, so their order must follow the enum's order.
constexpr const char* kColumnNames[kListColumnCount] = {"regno", "title", "class", "year", "entry", "state", "saved"};
constexpr const char* kColumnTitles[kListColumnCount] = {"登録番号",   "技術名称",     "分類",      "開発年",
                                                         "記入年月日", "入力チェック", "最終保存日"};
// Kept in CP932 like the shown texts; SortKey compares the state column against these exact bytes
// and cuts the suffix's length off to recover a count.
constexpr const char* kComplete = "\x8A\xAE\x97\xB9";  // 完了
constexpr const char* kProblemsSuffix = "\x8C\x8F";      // 件

// A negative field index yields an empty text, so a field that fieldIndex did not find shows and
// searches as empty.
std::string Text(const Table& table, RowId id, int field) {
  return field < 0 ? std::string() : std::string(TrimBlanks(FieldText(table.value(id, field))));
}

// Orders text as Japanese readers expect, through ICU's collation keys.
class JapaneseCollation {
 public:
  // If ICU cannot make the collator, collator_ stays empty and Key falls back to the UTF-8 text,
  // which then orders by its bytes.
  JapaneseCollation() {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale::getJapanese(), status));
    if (U_FAILURE(status)) collator_.reset();
  }
  std::string Key(const std::string& cp932) const {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(Cp932ToUtf8(cp932));
    if (!collator_) return Cp932ToUtf8(cp932);
    // The first call, with no buffer, only measures; the length includes the closing zero that the
    // second call writes. std::string comparison orders bytes as unsigned char, which matches the
    // byte order of ICU keys.
    const int32_t length = collator_->getSortKey(text, nullptr, 0);
    std::string key(static_cast<std::size_t>(length), '\0');
    collator_->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), length);
    if (!key.empty() && key.back() == '\0') key.pop_back();  // the key's closing zero
    return key;
  }

 private:
  std::unique_ptr<icu::Collator> collator_;
};

// Numbers as numbers: digits padded to one width, before any other text.
std::string NumberKey(const std::string& text) {
  // Only pure digit strings shorter than 16 are padded to 16: "987" becomes thirteen zeros then
  // 987, so it sorts before "2015". Anything else is prefixed with "~", which is above every digit
  // in byte order, so non-numbers follow all numbers.
  const bool digits = !text.empty() && text.size() < 16 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::string(16 - text.size(), '0') + text : "~" + text;
}

std::string SortKey(ListColumn column, const std::string& shown, const JapaneseCollation& collation) {
  // An empty shown value gives an empty key, which ListedBefore keeps at the end in either
  // direction.
  if (shown.empty()) return {};
  switch (column) {
    case ListColumn::kTitle:
    case ListColumn::kClassification:
      return collation.Key(shown);
    case ListColumn::kDevelopmentYear:
      return NumberKey(shown);
    case ListColumn::kProblems:  // complete first, then by the number of problems
      // The complete marker becomes "0", and a count such as 3 plus the suffix becomes "3", so
      // complete sorts before every count.
      return NumberKey(shown == kComplete ? "0" : shown.substr(0, shown.size() - std::strlen(kProblemsSuffix)));
    case ListColumn::kRegNo:
    case ListColumn::kEntryDate:  // yyyy/mm/dd: the text orders as the date
    case ListColumn::kSaved:      // and yyyy/mm/dd hh:mm likewise
      break;
  }
  return shown;
}

// Each dossier's fields of NT_TBL_DETAIL, by registration number.
std::unordered_map<std::string, std::pair<std::string, std::string>> DetailTexts(const Table& detail) {
  // Keyed by trimmed registration number; try_emplace keeps the first detail row for a number.
  const int regNo = detail.requireField("REG_NO");
  const int sales = detail.fieldIndex("SALES_COMPANY");
  const int conventional = detail.fieldIndex("COMPARE_TECH_TITLE");
  std::unordered_map<std::string, std::pair<std::string, std::string>> texts;
  for (const RowId id : detail.rowIds()) {
    texts.try_emplace(Text(detail, id, regNo), Text(detail, id, sales), Text(detail, id, conventional));
  }
  return texts;
}

std::unordered_map<std::string, std::string> CodeTitles(const Table& codes) {
  std::unordered_map<std::string, std::string> titles;
  for (const RowId id : codes.rowIds()) {
    titles.try_emplace(FieldText(codes.value(id, 0)), FieldText(codes.value(id, kClassificationTitleField)));
  }
  return titles;
}

}  // namespace

const char* ListColumnName(ListColumn column) { return kColumnNames[static_cast<std::size_t>(column)]; }

const char* ListColumnTitle(ListColumn column) { return kColumnTitles[static_cast<std::size_t>(column)]; }

std::optional<ListColumn> ListColumnNamed(std::string_view name) {
  for (std::size_t c = 0; c < kListColumnCount; ++c)
    if (name == kColumnNames[c]) return static_cast<ListColumn>(c);
  return std::nullopt;
}

std::vector<ListedDossier> ListDossiers(const Table& main, const Table& detail, const Table& level1Codes,
                                        const store::SaveDates& saveDates) {
  // Only REG_NO and TECH_TITLE go through requireField; the other fields use fieldIndex, and a
  // missing one reads as empty through Text.
  const int regNo = main.requireField("REG_NO");
  const int title = main.requireField("TECH_TITLE");
  const int subtitle = main.fieldIndex("TECH_SUBTITLE");
  const int developer = main.fieldIndex("TECH_DVLP_COMPANY");
  const int year = main.fieldIndex("TECH_DVLP_YEAR");
  const int entered = main.fieldIndex("DB_REG_DATE");
  const int level1 = main.fieldIndex(ClassificationCodeField(1, 1));
  const auto details = DetailTexts(detail);
  const auto classificationTitles = CodeTitles(level1Codes);

  std::vector<ListedDossier> dossiers;
  dossiers.reserve(main.rowCount());
  for (const RowId id : main.rowIds()) {
    ListedDossier& d = dossiers.emplace_back();
    d.row = id;
    const std::string number = Text(main, id, regNo);
    // A missing code, or a code with no title in the level-1 table, shows an empty classification.
    const auto classification = classificationTitles.find(Text(main, id, level1));
    d.shown = {number,
               Text(main, id, title),
               classification == classificationTitles.end() ? std::string() : classification->second,
               Text(main, id, year),
               Text(main, id, entered),
               std::string(),
               std::string()};
    const auto found = details.find(number);
    // A dossier with no detail row binds to this empty pair.
    const std::pair<std::string, std::string> none;
    const auto& [sales, conventional] = found == details.end() ? none : found->second;
    d.alsoSearched = {Text(main, id, subtitle), Text(main, id, developer), sales, conventional};
    SetProblemCount(d, std::nullopt);
  }
  SetSaveDates(dossiers, saveDates);
  return dossiers;
}

void SetSaveDates(std::vector<ListedDossier>& dossiers, const store::SaveDates& saveDates) {
  const auto c = static_cast<std::size_t>(ListColumn::kSaved);
  for (ListedDossier& d : dossiers) {
    const auto saved = saveDates.find(d.Shown(ListColumn::kRegNo));
    std::string date = saved == saveDates.end() ? std::string() : saved->second;
    // An unchanged date keeps its sort key; only a changed one marks it for remaking.
    if (date == d.shown[c]) continue;
    d.shown[c] = std::move(date);
    d.sortKeyMade[c] = false;
  }
}

void SetProblemCount(ListedDossier& dossier, std::optional<int> problems) {
  const auto c = static_cast<std::size_t>(ListColumn::kProblems);
  // nullopt shows empty (not counted), 0 shows the complete marker, and 3 shows "3" followed by
  // the suffix.
  dossier.shown[c] = !problems ? std::string() : *problems == 0 ? kComplete : std::to_string(*problems) + kProblemsSuffix;
  dossier.sortKeyMade[c] = false;
}

void PrepareSearch(std::vector<ListedDossier>& dossiers) {
  for (ListedDossier& d : dossiers) {
    if (!d.searchable.empty()) continue;  // at least its line breaks once made
    // Number and title come first, then the four alsoSearched texts, each ended by a line break
    // that separates one field from the next.
    for (const std::string* searched : {&d.Shown(ListColumn::kRegNo), &d.Shown(ListColumn::kTitle)})
      d.searchable += SearchForm(*searched) + '\n';
    for (const std::string& searched : d.alsoSearched) d.searchable += SearchForm(searched) + '\n';
  }
}

void PrepareSortKeys(std::vector<ListedDossier>& dossiers, ListColumn column) {
  const auto c = static_cast<std::size_t>(column);
  // The collator is made on the first key this call must make, so a call where every key is
  // already made creates none.
  std::optional<JapaneseCollation> collation;
  for (ListedDossier& d : dossiers) {
    if (d.sortKeyMade[c]) continue;
    if (!collation) collation.emplace();
    // Resizing gives one slot per column; a column not yet made keeps an empty slot.
    d.sortKeys.resize(kListColumnCount);
    d.sortKeys[c] = SortKey(column, d.shown[c], *collation);
    d.sortKeyMade[c] = true;
  }
}

// Blank-only input counts as empty and matches everything; if SearchFormOfTyped gives no form,
// nothing matches.
DossierSearch::DossierSearch(std::string_view typed)
    : empty_(TrimBlanks(typed).empty()), form_(SearchFormOfTyped(TrimBlanks(typed))) {}

bool DossierSearch::Matches(const ListedDossier& dossier) const {
  if (empty_) return true;
  return form_ && dossier.searchable.find(*form_) != std::string::npos;
}

bool DossierSearch::Marks(std::string_view cp932) const {
  return !empty_ && form_ && SearchForm(cp932).find(*form_) != std::string::npos;
}

bool ListedBefore(const ListedDossier& a, const ListedDossier& b, ListColumn column, bool descending) {
  const std::string& left = a.SortKey(column);
  const std::string& right = b.SortKey(column);
  // An empty key is never before anything, and a non-empty key is before an empty one. Two empty
  // keys are therefore equivalent, as stable_sort needs.
  if (left.empty() || right.empty()) return !left.empty() && right.empty();
  return descending ? right < left : left < right;
}

std::vector<std::size_t> FindAndSort(std::vector<ListedDossier>& dossiers, const DossierSearch& search,
                                     ListColumn column, bool descending) {
  PrepareSearch(dossiers);
  PrepareSortKeys(dossiers, column);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < dossiers.size(); ++i)
    if (search.Matches(dossiers[i])) found.push_back(i);
  // found starts in stored order, which stable_sort keeps for equal keys.
  std::stable_sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
    return ListedBefore(dossiers[a], dossiers[b], column, descending);
  });
  return found;
}

}  // namespace tessaline
