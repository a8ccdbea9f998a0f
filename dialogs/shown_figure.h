#pragma once
// A computed figure put into an edit: the number text of the value (up to
// 15 significant digits, no trailing zeros), written into the edit's field
// at once when the edit is bound.

class QLineEdit;

namespace tessaline {

// The characters a typed number of the comparison takes (quantities, unit
// prices, durations): enough for any real figure, and few enough that every
// amount, total and rate computed from them fits the boxes that show it.
inline constexpr int kTypedNumberLength = 8;

void ShowFigure(QLineEdit& edit, double value);

// The edit's text as a number: empty and text that is no number count as 0.
double ShownFigure(const QLineEdit& edit);

// A number typed with thousands commas ("1,500") is taken without them: the
// edit shows and, when bound, stores the text with every "," removed.
void DropThousandsCommas(QLineEdit& edit);

}  // namespace tessaline
