/*
 * Converts between doubles and the decimal text users see and type. FormatNumber lets
 * std::to_chars round to 15 significant digits in scientific form and rebuilds plain notation from
 * its digits and exponent; ParseNumber trims blanks, takes the sign itself and requires
 * std::from_chars to consume the rest.
 */
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/string_helpers.h"

namespace tessaline {

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // d.dddddddddddddde±x: 15 significant digits.
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t ePos = sci.find('e');
  int exponent = 0;
  // The integer from_chars takes no leading '+', so it is skipped: "e+02" reads 2, "e-05" reads
  // -5.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  const bool negative = sci.front() == '-';
  std::string digits;
  for (const char c : sci.substr(0, ePos)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // Catches zero of either sign, so -0.0 gives "0" rather than "-0".
  if (digits == "0") return "0";

  // The point stands behind `pointPos` digits.
  const int pointPos = exponent + 1;
  std::string out = negative ? "-" : "";
  // Examples: 0.05 has digits "5", exponent -2 and pointPos -1, giving "0.05"; 1200 has "12" and
  // pointPos 4, giving "1200"; 12.5 has "125" and pointPos 2, giving "12.5".
  if (pointPos <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointPos), '0');
    out += digits;
  } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
    out += digits;
    out.append(static_cast<std::size_t>(pointPos) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointPos));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(pointPos));
  }
  return out;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan"; typed numbers start with a digit or the point.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Any leftover such as "1.5x" fails; "+-1" has failed already, since only one sign is removed.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

bool IsIntegerText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace tessaline
