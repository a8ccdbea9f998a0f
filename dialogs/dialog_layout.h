#pragma once
// Placing the controls of the record dialogs: a caption at the left, the
// control, and its hint beside it.

#include <QString>

class QLabel;
class QWidget;

namespace tessaline::dialog_layout {

inline constexpr int kCaptionX = 20;
inline constexpr int kControlX = 170;
inline constexpr int kRowHeight = 22;

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int width = 300);
// The caption at the left of row `y`, the control at kControlX with `width`,
// the hint (when given) right of it.
void Row(QWidget* parent, int y, const QString& caption, QWidget* control, int width, const QString& hint = {});
// The hint under a lookup list: the Delete key clears the choice.
QLabel* DeleteKeyHint(QWidget* parent, int y);

}  // namespace tessaline::dialog_layout
