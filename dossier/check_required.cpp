/*
 * Runs the completeness check over the values the controls show and builds the message that lists
 * what is missing. CheckRequired collects the fixed required items, then walks each
 * classification's levels through MissingLevel, which asks LevelOffersChoices whether the code
 * table holds a titled entry below the parent's code. A level with nothing to offer is completed
 * with the parent code plus "00", but only when a cursor is given.
 */
#include "dossier/check_required.h"

#include "common/number_text.h"
#include "common/string_helpers.h"
#include "dossier/classification_names.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace {

constexpr const char* kNamePage = "TbsPattern1";

// Classification 1 is listed without a number: 1 gives "･ 分類(選択)", 3 gives "･ 分類3(選択)".
std::string ClassificationItem(int classification) {
  return classification == 1 ? "･ 分類(選択)" : "･ 分類" + std::to_string(classification) + "(選択)";
}

// The level of classification `k` the user has to choose, or 0 when every
// level is chosen or offers nothing. Levels without choices are completed
// through `complete` when given.
int MissingLevel(TDM1& dm, const ShownDossier& shown, int k, Cursor* complete, bool& completed) {
  // The walk starts from level 1's code, and each chosen level replaces it, so the parent of level
  // n is the deepest code seen so far.
  std::string parentCode = shown.Text(ClassificationCodeField(1, k));
  bool parentShown = true;  // level 1 is shown, or the check does not get here
  for (int n = 2; n <= kClassificationLevels; ++n) {
    const bool chosen = !shown.Text(ClassificationListName(n, k)).empty();
    if (chosen) {
      parentCode = shown.Text(ClassificationCodeField(n, k));
      parentShown = true;
      continue;
    }
    // Only a level whose parent was chosen can be reported. Once a level is completed, deeper
    // unchosen levels are completed without asking the table: parent "12" gives "1200" at level 2,
    // then "120000" and "12000000".
    if (parentShown && LevelOffersChoices(dm, n, parentCode)) return n;
    // Nothing to choose here: the level is complete with its parent's code.
    parentCode += "00";
    parentShown = false;  // no title shows for the completed code
    if (complete != nullptr) {
      // Edit starts only from browse, so later writes reuse the same edit; nothing here posts.
      if (complete->state() == CursorState::kBrowse) complete->edit();
      complete->setValue(ClassificationCodeField(n, k), parentCode);
      completed = true;
    }
  }
  return 0;
}

}  // namespace

bool LevelOffersChoices(TDM1& dm, int level, std::string_view parentCode) {
  // Appending "00" gives the lowest child code: parent "12" yields 1200, so the children are 1200
  // to 1299. The empty check is needed because "" plus "00" would still parse.
  const std::optional<double> parent = ParseNumber(std::string(parentCode) + "00");
  if (!parent || parentCode.empty()) return false;
  const Table& table = dm.table(ClassificationCodeTable(level));
  for (const RowId id : table.rowIds()) {
    const Row& row = table.row(id);
    double code = 0;
    // Rows whose first field is no number or lies outside the range are skipped, and an untitled
    // entry is no choice.
    if (!row[0].asNumber(code) || code < *parent || code >= *parent + 100) continue;
    if (!FieldText(row[kClassificationTitleField]).empty()) return true;
  }
  return false;
}

RequiredResult CheckRequired(TDM1& dm, const ShownDossier& shown, Cursor* complete) {
  RequiredResult result;
  // Records an item only when the shown text is blank; `at` overrides the control the item points
  // to.
  const auto need = [&](const char* control, const char* text, const char* page, const char* at = nullptr) {
    if (IsBlankText(shown.Text(control))) result.missing.push_back({text, page, at != nullptr ? at : control});
  };
  need("TECH_TITLE", "･ 技術名称", kNamePage);
  need("TECH_DVLP_YEAR", "･ 技術開発年(半角で数値)", kNamePage);
  need("GRP_TITLE1", "･ 区分(選択)", kNamePage);
  for (int k = 1; k <= kClassifications; ++k) {
    const std::string level1 = ClassificationListName(1, k);
    // An unchosen level 1 is missing only for classification 1; a chosen one sends the walk into
    // the deeper levels.
    if (shown.Text(level1).empty()) {
      // Classifications 2 to 5 are optional.
      if (k == 1) result.missing.push_back({ClassificationItem(k), kNamePage, level1});
      continue;
    }
    if (const int level = MissingLevel(dm, shown, k, complete, result.completed))
      result.missing.push_back({ClassificationItem(k), kNamePage, ClassificationListName(level, k)});
  }
  need("SUMMARY_DESC", "･ 概要の文章", "PageControl2");
  if (!shown.Text("COMPARE_TECH_TITLE").empty()) {
    need("BASE_VALUE", "･ 基準とする数量(活用の効果の根拠)", "TabSheet3");
    need("BASE_UNIT", "･ 単位(活用の効果の根拠)", "TabSheet3");
  }
  return result;
}

std::string MissingItemsMessage(const std::vector<MissingItem>& missing) {
  std::string message =
      "以下の入力必須項目が未入力であるため、登録用ファイルが作成できません。\r\n入力必須項目に入力して下さい。\r\n"
      "（分類2～分類5は必須入力ではありませんが、レベル1を選択した場合は\r\n"
      "　下位のレベルを必ず選択して下さい。）\r\n";
  // Each item follows the header on its own CRLF line; an empty list leaves the header alone.
  for (const MissingItem& item : missing) message += "\r\n" + item.text;
  return message;
}

}  // namespace tessaline::store
