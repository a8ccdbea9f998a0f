#include "common/rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tessaline {
namespace {

// Rounds |x| half up at `decimals` places on its shortest decimal digits and
// gives the sign back.
double RoundDecimalHalfAway(double x, int decimals) {
  if (!std::isfinite(x) || x == 0) return x;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  std::string digits;
  for (const char c : sci.substr(0, ePos)) {
    if (c != '.') digits.push_back(c);
  }

  // Digits that stand before the rounding place.
  const int keep = exponent + 1 + decimals;
  if (keep >= static_cast<int>(digits.size())) return x;
  if (keep < 0) return std::copysign(0.0, x);
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  // push_back, not `= "0"`: GCC 12 at -O3 reports a false -Wrestrict overlap
  // for assigning a literal to a string it cannot prove non-empty.
  if (kept.empty()) kept.push_back('0');
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  const std::string text = kept + "e" + std::to_string(-decimals);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return std::copysign(value, x);
}

}  // namespace

double RoundHalfUpHundredths(double x) {
  if (x < 0) return std::trunc(x * 100 + 0.5) / 100;
  return RoundDecimalHalfAway(x, 2);
}

double RoundHalfAwayHundredths(double x) { return RoundDecimalHalfAway(x, 2); }

double RoundHalfAwayWhole(double x) { return RoundDecimalHalfAway(x, 0); }

}  // namespace tessaline
