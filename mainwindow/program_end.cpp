/*
 * Closing the main window closes the help window too, then quits the application's event loop.
 */
#include "mainwindow/program_end.h"

#include <QApplication>

#include "mainwindow/frm_main.h"

namespace tessaline {

void EndProgramWithMainWindow(TFrmMain& mainForm, QWidget& helpForm) {
  QObject::connect(&mainForm, &TFrmMain::Closed, &helpForm, [&helpForm] {
    helpForm.close();
    QApplication::quit();
  });
}

}  // namespace tessaline
