/*
 * Colours a switchable edit white while it takes input, otherwise in its own button colour, and
 * keeps enabling and colour in step.
 */
#include "pages/enabled_look.h"

#include <QPalette>
#include <QWidget>

namespace tessaline::pages {

void PaintEnabledLook(QWidget& control, bool white) {
  QPalette palette = control.palette();
  palette.setColor(QPalette::Base, white ? QColor(Qt::white) : control.palette().color(QPalette::Button));
  control.setPalette(palette);
}

void ShowEnabled(QWidget& control, bool enabled) {
  control.setEnabled(enabled);
  PaintEnabledLook(control, enabled);
}

}  // namespace tessaline::pages
