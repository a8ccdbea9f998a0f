/*
 * Centres a window's whole frame, title bar included, on the usable area of its screen, or the
 * primary screen; with no screen it stays put.
 */
#include "mainwindow/centre_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessaline {

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace tessaline
