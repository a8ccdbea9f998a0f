#pragma once
// The cost type of a technology: how its cost behaves against the
// conventional one over the amount of work and over time. Codes "1" to "8";
// the two cycle-cost types also carry costs after 1, 3, 5 and 10 years.

#include <string>
#include <string_view>

namespace tessaline {

// The text the main form shows for a code, empty for any other value.
std::string GetCostType(std::string_view code);

// Whether the code is one of the two cycle-cost types ("7", "8").
bool IsCycleCostType(std::string_view code);

}  // namespace tessaline
