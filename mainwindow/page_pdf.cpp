#include "mainwindow/page_pdf.h"

#include <system_error>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

namespace tessaline {

bool WritePagePdf(const QTextDocument& page, const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  fs::path partial = file;
  partial += ".part";
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(partial.string()));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    page.print(&printer);
  }  // the printer writes the file's end when it goes
  std::error_code failure;
  if (!fs::exists(partial, failure) || fs::file_size(partial, failure) == 0 || failure) {
    fs::remove(partial, failure);
    error = file.string() + ": PDFファイルを書き込めませんでした。";
    return false;
  }
  fs::rename(partial, file, failure);
  if (failure) {
    fs::remove(partial, failure);
    error = file.string() + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace tessaline
