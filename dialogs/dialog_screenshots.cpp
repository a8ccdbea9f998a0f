/*
 * Saves PNG pictures of the four record-list areas and the four child-record dialogs into a
 * folder. SaveDialogScreenshots first creates the folder and moves the dossier cursor with
 * OpenFullestDossier. It then grabs each list control it finds by name. Last, it opens each dialog
 * on its first row, adding when the cursor is empty and editing otherwise, grabs it and cancels
 * it. A failed save does not stop the rest, but the result is false if any save failed.
 */
#include "dialogs/dialog_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "dialogs/child_record_forms.h"
#include "dialogs/evaluate_result_frm.h"
#include "dialogs/frm_moc_rec.h"
#include "dialogs/frm_prv_rec.h"
#include "dialogs/sales_company_other_frm.h"
#include "pages/entry_pages.h"
#include "store/data_module.h"

namespace tessaline {

namespace {

constexpr const char* kChildTables[] = {"PL_TBL_PROJECT_MOC", "PL_TBL_PROJECT_PRIVATE", "NT_TBL_COMPANY",
                                        "NT_TBL_EVALUATE_RESULT"};

// Opens the dossier with rows in the most of the four lists, and among
// those the one with the most rows.
void OpenFullestDossier(store::TDM1& dm) {
  store::Cursor& dossiers = dm.main();
  int best = 0;
  // Starting at -1 lets the first dossier win even when all its lists are empty and it scores 0.
  int bestRows = -1;
  for (int row = 0; row < dossiers.rowCount(); ++row) {
    dossiers.moveTo(row);
    int rows = 0;
    for (const char* table : kChildTables) {
      const int count = dm.cursor(table).rowCount();
      // Each non-empty list adds 100 plus its row count, and an empty one adds nothing: counts 2,
      // 0, 5, 0 score 102 + 105 = 207.
      rows += (count > 0 ? 100 : 0) + count;
    }
    if (rows > bestRows) {
      best = row;
      bestRows = rows;
    }
  }
  // With no dossiers the cursor is not moved.
  if (dossiers.rowCount() > 0) dossiers.moveTo(best);
}

bool Save(QWidget& widget, const QString& folder, const QString& name) {
  // Pending events run first, so the widget's latest state is drawn before grab() takes it.
  QApplication::processEvents();
  return widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

bool SaveDialogScreenshots(ChildRecordForms& forms, pages::EntryPages& pages, store::TDM1& dm, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  OpenFullestDossier(dm);
  bool saved = true;
  for (const char* area : {"ProjectMocArea", "ProjectPrivateArea", "CompanyOtherArea", "EvaluateResultArea"}) {
    if (QWidget* list = pages.Control(QString::fromLatin1(area)))
      saved = Save(*list, folder, QStringLiteral("list-%1").arg(QString::fromLatin1(area))) && saved;
  }
  const std::pair<ChildRecordDialog*, const char*> dialogs[] = {{&forms.MocRec(), "TFrmMocRec"},
                                                                {&forms.PrvRec(), "TFrmPrvRec"},
                                                                {&forms.Company(), "TSALES_COMPANY_OTHER_Frm"},
                                                                {&forms.Evaluation(), "TEVALUATE_RESULT_Frm"}};
  for (const auto& [dialog, name] : dialogs) {
    dialog->Cursor().first();
    // An empty child cursor cannot be edited, so that dialog is shown adding a record instead.
    dialog->Cursor().isEmpty() ? dialog->AddRecord() : dialog->EditRecord();
    saved = Save(*dialog, folder, QStringLiteral("dialog-%1").arg(QString::fromLatin1(name))) && saved;
    // Each dialog is closed through its cancel path before the next one is opened.
    dialog->BtnCancelClick();
  }
  return saved;
}

}  // namespace tessaline
