#pragma once
// The cost type of a technology: how its cost behaves against the
// conventional one over the amount of work and over time. Codes "1" to "8";
// the two cycle-cost types also carry costs after 1, 3, 5 and 10 years.

#include <array>
#include <string>
#include <string_view>

namespace tessaline {

// The text the main form shows for a code, empty for any other value.
std::string GetCostType(std::string_view code);

// Whether the code is one of the two cycle-cost types ("7", "8").
bool IsCycleCostType(std::string_view code);

// The cycle-cost fields of NT_TBL_DETAIL: new technology after 1, 3, 5 and
// 10 years, then the conventional one.
inline constexpr std::array<const char*, 8> kCycleCostFields = {
    "NEWTECH_COST_ONE", "NEWTECH_COST_THREE", "NEWTECH_COST_FIVE", "NEWTECH_COST_TEN",
    "OLDTECH_COST_ONE", "OLDTECH_COST_THREE", "OLDTECH_COST_FIVE", "OLDTECH_COST_TEN"};

// The comparison page shows each of them read-only in a box named by this
// prefix and the field's name (dspNEWTECH_COST_ONE …).
inline constexpr const char* kCycleCostDisplayPrefix = "dsp";

}  // namespace tessaline
