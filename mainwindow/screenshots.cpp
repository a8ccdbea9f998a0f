#include "mainwindow/screenshots.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>

#include "mainwindow/dossier_lifecycle.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/list_page.h"
#include "mainwindow/scroll_page.h"

namespace tessaline {

namespace {

// The dossier the entry pages are shown with: the fourth of a sample store
// has all seven pictures and a life-cycle cost; a smaller store shows its first.
constexpr int kShownDossier = 3;

}  // namespace

bool SavePageScreenshots(TFrmMain& form, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  const auto save = [&](int page) {
    QApplication::processEvents();
    return form.grab().save(QDir(folder).filePath(QStringLiteral("page-%1.png").arg(page)));
  };
  bool saved = save(0);
  QTableView* list = form.List()->Grid();
  const int rows = list->model() != nullptr ? list->model()->rowCount() : 0;
  if (rows > 0) list->selectRow(std::min(kShownDossier, rows - 1));
  QApplication::processEvents();
  form.Lifecycle()->ActEditExecute();
  for (int i = 1; i < form.PageControl()->count(); ++i) {
    form.PageControl()->setCurrentIndex(i);
    saved = save(i) && saved;
    // The whole panel of an entry page, below what the window shows.
    if (i <= 4) {
      const QString whole = QDir(folder).filePath(QStringLiteral("page-%1-whole.png").arg(i));
      saved = form.EntryPage(i - 1)->Panel()->grab().save(whole) && saved;
    }
  }
  form.PageControl()->setCurrentIndex(0);
  return saved;
}

}  // namespace tessaline
