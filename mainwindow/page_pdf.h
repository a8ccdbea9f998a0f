#pragma once
// The preview page as a rich-text document, and that document written as an
// A4 PDF file. Qt GUI classes only (no widgets): the window's preview page
// and the command line share them, so both give the same page.

#include <filesystem>
#include <string>

#include <QPageLayout>

class QTextDocument;

namespace tessaline {

// Puts the preview page (CP932 HTML as the generator wrote it) into
// `document`: pictures are found relative to the program folder, and the
// text takes a size in points, as printed.
void LoadPreviewPage(QTextDocument& document, const std::string& page, const std::filesystem::path& programFolder);

// The sheet the page is laid out on, printed or written as PDF alike: A4
// portrait with margins of 15 mm.
QPageLayout PreviewSheet();

// Lays the page out on A4 sheets and writes the PDF file crash-safely (a
// temporary file beside it, renamed over it once complete). False with
// `error` set (UTF-8) when the file could not be written.
bool WritePagePdf(const QTextDocument& page, const std::filesystem::path& file, std::string& error);

}  // namespace tessaline
