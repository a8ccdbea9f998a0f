#include "dossier/cost_type.h"

#include <array>

namespace tessaline {

std::string GetCostType(std::string_view code) {
  // Half-width parentheses and "並行型" as the main form has always written them.
  static constexpr std::array<const char*, 8> kTexts = {
      "損益分岐点型：Ａ(Ⅰ)型", "損益分岐点型：Ａ(Ⅱ)型", "並行型：Ｂ(＋)型",       "並行型：Ｂ(－)型",
      "発散型：Ｃ(＋)型",       "発散型：Ｃ(－)型",       "サイクルコスト型：Ｄ(Ⅰ)型", "サイクルコスト型：Ｄ(Ⅱ)型"};
  if (code.size() != 1 || code[0] < '1' || code[0] > '8') return {};
  return kTexts[static_cast<std::size_t>(code[0] - '1')];
}

bool IsCycleCostType(std::string_view code) { return code == "7" || code == "8"; }

}  // namespace tessaline
