#include "mainwindow/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "mainwindow/frm_main.h"

namespace tessaline {

bool SavePageScreenshots(TFrmMain& form, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  bool saved = true;
  for (int i = 0; i < form.PageControl()->count(); ++i) {
    form.PageControl()->setCurrentIndex(i);
    QApplication::processEvents();
    saved = form.grab().save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(i))) && saved;
  }
  form.PageControl()->setCurrentIndex(0);
  return saved;
}

}  // namespace tessaline
