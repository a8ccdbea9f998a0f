#pragma once
// The program ends with its main window: closing it closes the windows
// that have no parent of their own (the help window) and quits.

class QWidget;

namespace tessaline {

class TFrmMain;

void EndProgramWithMainWindow(TFrmMain& mainForm, QWidget& helpForm);

}  // namespace tessaline
