/*
 * Character filters for the entry fields, one predicate per kind of field.
 */
#include "pages/key_filters.h"

namespace tessaline::pages {

namespace {

// Only ASCII 0 to 9 pass; other Unicode digits are refused.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

bool ChkValue(QChar c) { return c != QLatin1Char('-') && c != QLatin1Char('e'); }

bool CheckKeyPress(QChar c) {
  return c == QLatin1Char('\b') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('+') ||
         c == QLatin1Char('-') || IsAsciiDigit(c);
}

bool TECH_DVLP_YEARKeyPress(QChar c) { return c == QLatin1Char('\b') || IsAsciiDigit(c); }

bool DBMemoSpKeyPress(QChar c) { return c != QLatin1Char('\r') && c != QLatin1Char('\n'); }

bool ChkTableParts(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('3'); }

// Ignores its argument and refuses every typed character.
bool ChkLevel(QChar) { return false; }

}  // namespace tessaline::pages
