#pragma once
// The print-preview page (TabSheet5): the section tabs, the page of the
// open dossier built from the templates and shown read-only, printing and
// saving it as PDF.

#include <functional>

#include <QWidget>

#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "common/program_folder.h"
#include "dossier/shown_dossier.h"

class QPrinter;
class QPushButton;
class QTabBar;
class QTextBrowser;

namespace tessaline {

namespace store {
class TDM1;
}

class PreviewPage : public QWidget {
  Q_OBJECT
 public:
  // `shown` is what the entry controls show, which the page reads.
  PreviewPage(ProgramFolder folder, MessageService& messages, const ShownDossier& shown, QWidget* parent = nullptr);

  // The store the page is built from and the dialogs it asks through; no
  // store: nothing is built.
  void Attach(store::TDM1* dataModule, FileDialogService* dialogs);

  // Back on the first section tab, without building the page.
  void ResetSection();
  // Builds the page of the chosen section and shows it.
  void PrintPreview();
  // The print dialog, then the page on A4.
  void Button6Click();
  // What asks the user for the printer and its settings: true to print.
  // Qt's print dialog unless replaced (tests answer it from a script).
  using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
  void SetPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }
  // The page as a PDF file where the user chooses (the desktop proposed,
  // the dossier's title as the name).
  void SavePdf();

  QTextBrowser* Browser() const { return browser_; }

 private:
  void TabControl1Change(int index);
  std::string ProposedPdfName() const;

  ProgramFolder folder_;
  MessageService& messages_;
  const ShownDossier& shown_;
  store::TDM1* data_ = nullptr;
  FileDialogService* dialogs_ = nullptr;
  QTabBar* sections_ = nullptr;
  QTextBrowser* browser_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* pdfButton_ = nullptr;
  PrintDialog printDialog_;
};

}  // namespace tessaline
