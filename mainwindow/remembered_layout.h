#pragma once
// The layout the user gave the main window, remembered across starts in the
// user's configuration (QSettings), never in the program folder: its place
// and size, and the widths of the dossier list's columns.

class QTableView;
class QWidget;

namespace tessaline {

// Puts `window` where it was when last remembered, onto a screen that
// exists; false when nothing was remembered (the caller places it).
bool RestoreWindowPlace(QWidget& window);
void RememberWindowPlace(const QWidget& window);

// The list's column widths: given again to each new model of the list
// (over the widths the model brings), remembered when the program ends.
void RestoreColumnWidths(QTableView& list);
void RememberColumnWidths(const QTableView& list);

}  // namespace tessaline
