#pragma once
// Numbers as the user sees and types them.

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// Plain decimal text of a value rounded to 15 significant digits: no
// exponent, no thousands separators, "." as the point, no trailing zeros
// ("12.5", "3", "0.05", "-0.3"). Non-finite values give "NAN", "INF", "-INF".
std::string FormatNumber(double value);

// Reads a decimal number as the table store and the entry rules read typed
// text: optional blanks around it, an optional sign, digits with an optional
// point and an optional exponent. Nothing for any other text.
std::optional<double> ParseNumber(std::string_view text);

// An optional sign and at least one half-width digit, nothing else.
bool IsIntegerText(std::string_view text);

}  // namespace tessaline
