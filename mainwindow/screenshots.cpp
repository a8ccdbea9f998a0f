#include "mainwindow/screenshots.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

#include "dialogs/frm_compare.h"
#include "dialogs/frm_cost_type.h"
#include "mainwindow/dossier_lifecycle.h"
#include "mainwindow/dossier_list_model.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/list_page.h"
#include "mainwindow/page_pdf.h"
#include "mainwindow/preview_page.h"
#include "mainwindow/scroll_page.h"
#include "store/data_module.h"

namespace tessaline {

namespace {

// The dossier the entry pages are shown with: the fourth of a sample store
// has all seven pictures and a life-cycle cost; a smaller store shows its first.
constexpr int kShownDossier = 3;

bool Save(QWidget& widget, const QString& folder, const QString& name) {
  QApplication::processEvents();
  return widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The stored dossier with a conventional technology and the most cost lines.
bool OpenFullestComparison(store::TDM1& dm) {
  store::Cursor& dossiers = dm.main();
  int best = -1;
  int bestLines = -1;
  for (int row = 0; row < dossiers.rowCount(); ++row) {
    dossiers.moveTo(row);
    if (dm.cursor("NT_TBL_DETAIL").isEmpty("COMPARE_TECH_TITLE")) continue;
    const int lines = dm.cursor("NT_TBL_COMPARE_DETAIL1").rowCount() + dm.cursor("NT_TBL_COMPARE_DETAIL2").rowCount();
    if (lines > bestLines) {
      best = row;
      bestLines = lines;
    }
  }
  if (best < 0) return false;
  dossiers.moveTo(best);
  return true;
}

// The list as a user sees it a moment after start, every dossier's state
// counted in the background (seconds at most on a sample store).
void AwaitProblemCounts(TFrmMain& form) {
  auto* list = form.findChild<DossierListModel*>();
  if (list == nullptr) return;
  QEventLoop counted;
  QObject::connect(list, &DossierListModel::ProblemsCounted, &counted, &QEventLoop::quit);
  QTimer::singleShot(20000, &counted, &QEventLoop::quit);
  counted.exec();
}

}  // namespace

bool SavePageScreenshots(TFrmMain& form, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  AwaitProblemCounts(form);
  bool saved = Save(form, folder, QStringLiteral("page-0"));
  QTableView* list = form.List()->Grid();
  const int rows = list->model() != nullptr ? list->model()->rowCount() : 0;
  if (rows > 0) list->selectRow(std::min(kShownDossier, rows - 1));
  QApplication::processEvents();
  form.Lifecycle()->ActEditExecute();
  for (int i = 1; i < form.PageControl()->count(); ++i) {
    form.PageControl()->setCurrentIndex(i);
    saved = Save(form, folder, QStringLiteral("page-%1").arg(i)) && saved;
    // The whole panel of an entry page, below what the window shows.
    if (i <= 4) saved = Save(*form.EntryPage(i - 1)->Panel(), folder, QStringLiteral("page-%1-whole").arg(i)) && saved;
  }
  // The preview as printed, for rendering beside the screenshots.
  std::string error;
  saved = WritePagePdf(*form.Preview()->Browser()->document(),
                       QDir(folder).filePath(QStringLiteral("preview.pdf")).toStdString(), error) &&
          saved;
  form.PageControl()->setCurrentIndex(0);
  return saved;
}

bool SaveComparisonScreenshots(TFrmMain& form, store::TDM1& dm, const QString& folder) {
  if (!QDir().mkpath(folder) || form.Lifecycle() == nullptr || !OpenFullestComparison(dm)) return false;
  form.Lifecycle()->ActEditExecute();
  form.PageControl()->setCurrentWidget(form.EntryPage(2));
  bool saved = Save(form, folder, QStringLiteral("comparison-page"));
  form.findChild<QPushButton*>(QStringLiteral("btnCmp"))->click();
  saved = Save(form.Compare(), folder, QStringLiteral("dialog-TFrmCompare")) && saved;
  // Hidden without its questions: the run ends after the pictures.
  form.Compare().hide();
  form.findChild<QPushButton*>(QStringLiteral("btnCostType"))->click();
  saved = Save(form.CostType(), folder, QStringLiteral("dialog-TFrmCostType")) && saved;
  form.CostType().hide();
  return saved;
}

}  // namespace tessaline
