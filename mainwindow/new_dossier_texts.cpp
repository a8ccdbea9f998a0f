/*
 * Holds the fixed list of NT_TBL_DESCRIPTION field names paired with the guiding texts a new
 * dossier's description starts with.
 */
#include "mainwindow/new_dossier_texts.h"

namespace tessaline {

const std::vector<std::pair<std::string, std::string>>& NewDossierTexts() {
  // A function-local static, built on the first call and thread-safe since C++11, whose reference
  // stays valid for the whole run. Callers set the fields in this list's order.
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {"SUMMARY_DESC",
       "①何について何をする技術なのか？\r\n\r\n②従来はどのような技術で対応していたのか？\r\n\r\n③公共工事のどこに適用で"
       "きるのか？"},
      {"FEATURE_DESC",
       "①どこに新規性があるのか？(従来技術と比較して何を改善したのか？)\r\n\r\n②期待される効果は？("
       "新技術活用のメリットは？)"},
      {"CNST_COST_TABLE",
       "4\t4\t1\t1\r\n工種\t(事例)\t\t\r\n材料費\t○○\t～\t○○\r\n施工費\t○○\t～\t○○\r\n合計\t○○\t～\t○○\r\n参考例"},
      {"CONDITION_DESC", "①自然条件\r\n\r\n②現場条件\r\n\r\n③技術提供可能地域\r\n\r\n④関係法令等"},
      {"OLD_CONST_CONDITION",
       "①適用可能な範囲\r\n\r\n②特に効果の高い適用範囲\r\n\r\n③適用できない範囲\r\n\r\n④適用にあたり、関係する基準およ"
       "びその引用元"},
      {"CNST_ATTN_DESC", "①設計時\r\n\r\n②施工時\r\n\r\n③維持管理等\r\n\r\n④その他"},
      {"SUBJECT_DESC", "①今後の課題\r\n\r\n②対応計画"},
  };
  return texts;
}

}  // namespace tessaline
