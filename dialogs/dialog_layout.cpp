/*
 * Places labels and controls on a parent widget at fixed pixel positions, each row kRowHeight
 * tall: a caption from kCaptionX, the control at kControlX, and an optional hint label after it.
 */
#include "dialogs/dialog_layout.h"

#include <QLabel>
#include <QWidget>

namespace tessaline::dialog_layout {

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, kRowHeight);
  return label;
}

void Row(QWidget* parent, int y, const QString& caption, QWidget* control, int width, const QString& hint) {
  // The caption ends 8 pixels before the control column: with kCaptionX 20 and kControlX 170 it is
  // 142 pixels wide.
  Label(parent, caption, kCaptionX, y, kControlX - kCaptionX - 8);
  control->setGeometry(kControlX, y, width, kRowHeight);
  // The hint reaches to the dialog's right margin, not past it.
  const int hintX = kControlX + width + 10;
  if (!hint.isEmpty()) Label(parent, hint, hintX, y, parent->width() - hintX - kCaptionX / 2);
}

QLabel* DeleteKeyHint(QWidget* parent, int y) {
  return Label(parent, QStringLiteral("キーボードの”Delete”キーで選択をクリアできます。"), kControlX, y, 480);
}

}  // namespace tessaline::dialog_layout
