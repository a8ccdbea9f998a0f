#pragma once
// A computed figure put into an edit: the number text of the value (up to
// 15 significant digits, no trailing zeros), written into the edit's field
// at once when the edit is bound.

class QLineEdit;

namespace tessaline {

void ShowFigure(QLineEdit& edit, double value);

// The edit's text as a number: empty and text that is no number count as 0.
double ShownFigure(const QLineEdit& edit);

// A number typed with thousands commas ("1,500") is taken without them: the
// edit shows and, when bound, stores the text with every "," removed.
void DropThousandsCommas(QLineEdit& edit);

}  // namespace tessaline
