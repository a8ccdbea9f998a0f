/*
 * Builds the print-preview page: a tab bar of section captions, print and PDF buttons, and a
 * read-only text browser, all at fixed positions. Changing tab while the page is visible calls
 * PrintPreview. It has the page generator write the chosen section for the attached store and
 * shown dossier, reads that file, and loads it into the browser. Button6Click prints the browser's
 * document through a replaceable print dialog, and SavePdf writes the document as PDF to a file
 * the user chooses. Nothing is built until Attach gives a store, and SavePdf does nothing until
 * Attach gives the dialogs.
 */
#include "mainwindow/preview_page.h"

#include <exception>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QUrl>

#include "common/atomic_file.h"
#include "common/string_helpers.h"
#include "mainwindow/page_pdf.h"
#include "preview/page_generator.h"
#include "store/data_module.h"
#include "widgets/sjis_qt.h"

namespace tessaline {
namespace {

// The tab index, that is, the position in this list, is the section number passed to
// WritePreviewPage.
constexpr const char* kSectionCaptions[] = {"　　　一括印刷　　　", "　　名称・分類等　　", "　　概　　　　要　　",
                                            "　従来技術との比較　", "　　施工実績等　　"};

// Shows local files only: no network, nothing but the page and its pictures.
class LocalPageView : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    // Any URL with a scheme other than file yields nothing. Relative names have no scheme and
    // resolve against the document's base URL.
    if (!name.scheme().isEmpty() && !name.isLocalFile()) return {};
    return QTextBrowser::loadResource(type, name);
  }
};

// Restores the cursor on every way out of a scope, including early returns and exceptions.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

Message ErrorBox(std::string text) { return {"Tessaline", std::move(text), MessageIcon::Error, kOk}; }

}  // namespace

PreviewPage::PreviewPage(ProgramFolder folder, MessageService& messages, const ShownDossier& shown, QWidget* parent)
    : QWidget(parent),
      folder_(std::move(folder)),
      messages_(messages),
      shown_(shown),
      printDialog_([](QPrinter& printer, QWidget* dialogParent) {
        // The default dialog. It is used modally and printing goes ahead only when it is accepted.
        QPrintDialog dialog(&printer, dialogParent);
        return dialog.exec() == QDialog::Accepted;
      }) {
  setObjectName(QStringLiteral("TabSheet5"));
  sections_ = new QTabBar(this);
  sections_->setObjectName(QStringLiteral("TabControl1"));
  for (const char* caption : kSectionCaptions) sections_->addTab(QString::fromUtf8(caption));
  // Below the form's top bar, which stands over the top of the pages' right
  // half, and beside the print buttons: room for every tab without scrolling.
  sections_->setGeometry(4, 32, 740, sections_->sizeHint().height());
  printButton_ = new QPushButton(QStringLiteral("印刷"), this);
  printButton_->setObjectName(QStringLiteral("Button6"));
  printButton_->setGeometry(750, 32, 85, 24);
  pdfButton_ = new QPushButton(QStringLiteral("PDF保存"), this);
  pdfButton_->setObjectName(QStringLiteral("BtnSavePdf"));
  pdfButton_->setGeometry(840, 32, 85, 24);
  auto* browser = new LocalPageView(this);
  browser->setObjectName(QStringLiteral("WebBrowser1"));
  browser->setReadOnly(true);
  browser->setOpenLinks(false);
  browser->setOpenExternalLinks(false);
  browser->setGeometry(4, 60, 925, 600);
  browser_ = browser;
  connect(sections_, &QTabBar::currentChanged, this, &PreviewPage::TabControl1Change);
  connect(printButton_, &QPushButton::clicked, this, &PreviewPage::Button6Click);
  connect(pdfButton_, &QPushButton::clicked, this, &PreviewPage::SavePdf);
}

void PreviewPage::Attach(store::TDM1* dataModule, FileDialogService* dialogs) {
  data_ = dataModule;
  dialogs_ = dialogs;
}

void PreviewPage::ResetSection() {
  // Blocks currentChanged so that going back to the first tab does not build the page.
  const QSignalBlocker quiet(sections_);
  sections_->setCurrentIndex(0);
}

void PreviewPage::TabControl1Change(int) {
  // A hidden page is not rebuilt on a tab change.
  if (isVisible()) PrintPreview();
}

void PreviewPage::PrintPreview() {
  if (data_ == nullptr) return;
  const WaitCursor hourglass;
  std::string page;
  try {
    page = store::ReadWholeFile(preview::WritePreviewPage(folder_, sections_->currentIndex(), *data_, shown_));
  } catch (const std::exception& error) {
    // The page shown before stays.
    messages_.Show(ErrorBox(std::string("印刷プレビューを作成できませんでした。\r\n") + error.what()));
    return;
  }
  LoadPreviewPage(*browser_->document(), page, folder_.Root());
}

void PreviewPage::Button6Click() {
  QPrinter printer(QPrinter::HighResolution);
  // The sheets of the PDF, so that paper and file agree page for page.
  printer.setPageLayout(PreviewSheet());
  // A cancelled dialog prints nothing.
  if (!printDialog_(printer, this)) return;
  browser_->document()->print(&printer);
}

std::string PreviewPage::ProposedPdfName() const {
  std::string name;
  if (data_ != nullptr) {
    // Title first, then the registration number, then "NewTech". A blank title with a registration
    // number of "  ABC-1 " gives "ABC-1.pdf". The name is converted from Shift JIS only at the
    // end.
    name = StripFileNameChars(TrimBlanks(data_->main().fieldText("TECH_TITLE")));
    if (name.empty()) name = std::string(TrimBlanks(data_->main().fieldText("REG_NO")));
  }
  if (name.empty()) name = "NewTech";
  return FromSjis(name).toStdString() + ".pdf";
}

void PreviewPage::SavePdf() {
  if (dialogs_ == nullptr) return;
  const std::optional<std::filesystem::path> file =
      dialogs_->SaveFile({"PDF保存", "PDFファイル|*.pdf", dialogs_->DesktopFolder(), ProposedPdfName(), "pdf"});
  if (!file) return;
  const WaitCursor hourglass;
  std::string error;
  // Errors come back in the error text rather than as exceptions, so they are shown in a box here.
  if (!WritePagePdf(*browser_->document(), *file, error)) messages_.Show(ErrorBox(error));
}

}  // namespace tessaline
