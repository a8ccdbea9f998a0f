#include "mainwindow/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTextBrowser>

#include "mainwindow/frm_main.h"
#include "mainwindow/page_pdf.h"
#include "mainwindow/preview_page.h"

namespace tessaline {

bool SavePageScreenshots(TFrmMain& form, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  bool saved = true;
  for (int i = 0; i < form.PageControl()->count(); ++i) {
    form.PageControl()->setCurrentIndex(i);
    QApplication::processEvents();
    saved = form.grab().save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(i))) && saved;
  }
  // The preview as printed, for rendering beside the screenshots.
  std::string error;
  saved = WritePagePdf(*form.Preview()->Browser()->document(),
                       QDir(folder).filePath(QStringLiteral("preview.pdf")).toStdString(), error) &&
          saved;
  form.PageControl()->setCurrentIndex(0);
  return saved;
}

}  // namespace tessaline
