#include "mainwindow/window_place.h"

#include <QSettings>
#include <QWidget>

namespace tessaline {

namespace {

const QString kWindowPlace = QStringLiteral("MainWindow/geometry");

}  // namespace

bool RestoreWindowPlace(QWidget& window) {
  const QByteArray place = QSettings().value(kWindowPlace).toByteArray();
  // Qt moves a window remembered on a screen that is gone onto one that is there.
  return !place.isEmpty() && window.restoreGeometry(place);
}

void RememberWindowPlace(const QWidget& window) { QSettings().setValue(kWindowPlace, window.saveGeometry()); }

}  // namespace tessaline
