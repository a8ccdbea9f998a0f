#include "mainwindow/page_pdf.h"

#include <system_error>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/platform.h"
#include "mainwindow/pdf_text_map.h"

namespace tessaline {

void LoadPreviewPage(QTextDocument& document, const std::string& page, const std::filesystem::path& programFolder) {
  // The form's pixel-sized font makes the printed headings tiny.
  QFont font = document.defaultFont();
  font.setPointSizeF(10);
  document.setDefaultFont(font);
  document.setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(programFolder.string()) + QLatin1Char('/')));
  // The codec of the entry controls, so the page shows each character as typed.
  document.setHtml(QString::fromStdString(Cp932ToUtf8(page)));
}

QPageLayout PreviewSheet() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

bool WritePagePdf(const QTextDocument& page, const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  fs::path partial = file;
  partial += ".part";
  {
    QPdfWriter writer(QString::fromStdString(partial.string()));
    writer.setResolution(1200);
    writer.setPageLayout(PreviewSheet());
    page.print(&writer);
  }  // the writer writes the file's end when it goes
  std::error_code failure;
  if (!fs::exists(partial, failure) || fs::file_size(partial, failure) == 0 || failure) {
    fs::remove(partial, failure);
    error = file.string() + ": PDFファイルを書き込めませんでした。";
    return false;
  }
  // The text copied or searched in the file is what the page holds.
  try {
    std::string pdf = store::ReadWholeFile(partial);
    MapGlyphsToPageText(pdf, page.toPlainText().toStdU32String());
    store::WriteFileAtomically(partial, pdf);
  } catch (const store::FileError& unwritten) {
    fs::remove(partial, failure);
    error = unwritten.what();
    return false;
  }
  platform::CommitFile(partial, file, failure);
  if (failure) {
    fs::remove(partial, failure);
    error = file.string() + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace tessaline
