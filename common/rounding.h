#pragma once
// The rounding rules of amounts, rates and entered numbers. Rounding works on
// the shortest decimal form of the value, so 2.675 rounds to 2.68 as the
// user expects although its binary value lies just below 2.675.

namespace tessaline {

// Half up to hundredths, trunc(x * 100 + 0.5) / 100, for values not below 0.
// (Negative values follow the same formula literally.)
double RoundHalfUpHundredths(double x);

// Half away from zero to hundredths.
double RoundHalfAwayHundredths(double x);

// Half away from zero to a whole number.
double RoundHalfAwayWhole(double x);

}  // namespace tessaline
