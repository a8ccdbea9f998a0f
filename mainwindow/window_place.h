#pragma once
// The main window's place and size, remembered across starts in the user's
// configuration (QSettings), never in the program folder.

class QWidget;

namespace tessaline {

// Puts `window` where it was when last remembered, onto a screen that
// exists; false when nothing was remembered (the caller places it).
bool RestoreWindowPlace(QWidget& window);
void RememberWindowPlace(const QWidget& window);

}  // namespace tessaline
