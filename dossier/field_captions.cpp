/*
 * Maps the names of controls and fields on the entry pages to the Japanese captions the checks
 * show, and maps page names to page titles. The caption map is built on first use from the fixed
 * entries plus one entry per classification selector. Both lookups return an empty string for an
 * unknown name.
 */
#include "dossier/field_captions.h"

#include <map>

#include "dossier/classification_names.h"

namespace tessaline {

namespace {

// The classification selectors: "分類１ ＞ レベル２" as the row and column
// captions of their grid read.
void AddClassificationCaptions(std::map<std::string, std::string, std::less<>>& captions) {
  // Holds five digits, so kClassifications and kClassificationLevels must not exceed five. For
  // classification 2, level 3 the caption is 分類２, the separator, then レベル３.
  static const char* const kFullWidthDigits[] = {"１", "２", "３", "４", "５"};
  for (int k = 1; k <= kClassifications; ++k)
    for (int n = 1; n <= kClassificationLevels; ++n)
      captions[ClassificationListName(n, k)] = std::string("分類") + kFullWidthDigits[k - 1] +
                                               std::string(kCaptionSeparator) + "レベル" + kFullWidthDigits[n - 1];
}

// std::less<> lets FieldCaption look up a string_view without building a std::string. The static
// map is built once, on the first call.
const std::map<std::string, std::string, std::less<>>& Captions() {
  static const auto captions = [] {
    std::map<std::string, std::string, std::less<>> c = {
        {"TECH_TITLE", "技術名称"},
        {"TECH_DVLP_YEAR", "技術開発年"},
        {"DB_REG_DATE", "記入年月日"},
        {"GRP_TITLE1", "区分"},
        {"SALES_POST_CODE1", "問合せ先 ＞ 技術 ＞ 郵便番号"},
        {"SALES_POST_CODE2", "問合せ先 ＞ 技術 ＞ 郵便番号"},
        {"SALES_POST_CODE_BUSINESS1", "問合せ先 ＞ 営業 ＞ 郵便番号"},
        {"SALES_POST_CODE_BUSINESS2", "問合せ先 ＞ 営業 ＞ 郵便番号"},
        {"SUMMARY_DESC", "概要 ＞ 本文"},
        {"SUMMARY_TABLE", "表（概要）"},
        {"FEATURE_TABLE", "表（新規性及び期待される効果）"},
        {"CNST_METHOD_TABLE", "表（施工方法）"},
        {"CNST_COST_TABLE", "表（施工単価）"},
        {"TEST_TABLE", "表（実験等実施状況）"},
        {"BtnPICTURE_A", "概要 ＞ 写真"},
        {"BtnPICTURE_B", "新規性及び期待される効果 ＞ 写真"},
        {"BtnPICTURE_S", "施工方法 ＞ 写真"},
        {"BtnPICTURE_T", "実験等実施状況 ＞ 写真"},
        {"BtnPICTURE_G", "その他(写真及びタイトル) ＞ その他の写真1"},
        {"BtnPICTURE_H", "その他(写真及びタイトル) ＞ その他の写真2"},
        {"BtnPICTURE_I", "その他(写真及びタイトル) ＞ その他の写真3"},
        {"BASE_VALUE", "活用の効果の根拠 ＞ 基準とする数量"},
        {"BASE_UNIT", "活用の効果の根拠 ＞ 単位"},
        {"RESULTS_MOC", "施工実績（件数） ＞ 国土交通省"},
        {"RESULTS_PUBLIC", "施工実績（件数） ＞ その他公共機関"},
        {"RESULTS_PRIVATE", "施工実績（件数） ＞ 民間"},
        {"EVALUATE_MOC_NO", "評価・証明 ＞ 港湾に係る民間技術評価 ＞ 港湾に係る民間技術評価(番号)"},
        {"EVALUATE_MOC_DATE", "評価・証明 ＞ 港湾に係る民間技術評価 ＞ 評価年月日"},
        {"EVALUATE_PRIVATE_NO", "評価・証明 ＞ 港湾関連民間技術の確認審査・評価 ＞ 建設技術(番号)"},
        {"EVALUATE_PRIVATE_DATE", "評価・証明 ＞ 港湾関連民間技術の確認審査・評価 ＞ 評価年月日"},
        {"EVALUATE_ORGAN_CODE", "評価・証明 ＞ 港湾関連民間技術の確認審査・評価 ＞ 評価機関"},
        {"EVALUATE_DATE3", "評価・証明 ＞ その他の制度等による証明 ＞ 証明年月日（１件目）"},
        {"EVALUATE_DATE4", "評価・証明 ＞ その他の制度等による証明 ＞ 証明年月日（２件目）"},
    };
    // Selectors are added after the fixed entries by assignment, so a selector name equal to a
    // fixed key would replace that caption.
    AddClassificationCaptions(c);
    return c;
  }();
  return captions;
}

}  // namespace

std::string PageCaption(std::string_view page) {
  // Only these four pages have titles; any other page gets an empty caption.
  static const std::map<std::string, std::string, std::less<>> kPages = {{"TbsPattern1", "名称・分類等"},
                                                                         {"PageControl2", "概要"},
                                                                         {"TabSheet3", "従来技術との比較"},
                                                                         {"TabSheet4", "施工実績等"}};
  const auto found = kPages.find(page);
  return found != kPages.end() ? found->second : std::string();
}

std::string FieldCaption(std::string_view control) {
  const auto found = Captions().find(control);
  return found != Captions().end() ? found->second : std::string();
}

}  // namespace tessaline
