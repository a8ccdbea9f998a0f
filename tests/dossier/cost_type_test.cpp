/*
 * Tests the mapping of cost-type codes to their display texts and which codes count as cycle-cost
 * types; only 7 and 8 do. Any code outside the table gives an empty text and no cycle type,
 * including an empty, multi-digit or space-padded code, so a code must match exactly as text.
 */
#include "dossier/cost_type.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

TEST(CostType, TextsOfTheCodes) {
  const struct {
    const char* code;
    const char* text;
    bool cycle;
  } cases[] = {
      {"1", "損益分岐点型：Ａ(Ⅰ)型", false},
      {"3", "並行型：Ｂ(＋)型", false},
      {"4", "並行型：Ｂ(－)型", false},
      {"6", "発散型：Ｃ(－)型", false},
      {"7", "サイクルコスト型：Ｄ(Ⅰ)型", true},
      {"8", "サイクルコスト型：Ｄ(Ⅱ)型", true},
      {"", "", false},
      {"0", "", false},
      {"9", "", false},
      {"17", "", false},
      {" 7", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetCostType(c.code), c.text) << '"' << c.code << '"';
    EXPECT_EQ(IsCycleCostType(c.code), c.cycle) << '"' << c.code << '"';
  }
}

}  // namespace
}  // namespace tessaline
