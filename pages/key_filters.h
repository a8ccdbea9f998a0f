#pragma once
// The character filters of the entry fields: each says whether a typed
// character reaches the control (keys that type nothing always pass).

#include <QChar>

namespace tessaline::pages {

// Number edits: everything but "-" and "e".
bool ChkValue(QChar c);
// Telephone and fax numbers: backspace, "(", ")", "+", "-" and digits.
bool CheckKeyPress(QChar c);
// Year and post codes: backspace and digits.
bool TECH_DVLP_YEARKeyPress(QChar c);
// Single-line memos: everything but CR and LF.
bool DBMemoSpKeyPress(QChar c);
// Heading counts of the text tables: "0" to "3" only.
bool ChkTableParts(QChar c);
// Lists chosen by mouse or list keys: nothing typed passes.
bool ChkLevel(QChar c);

}  // namespace tessaline::pages
