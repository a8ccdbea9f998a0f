#pragma once
// A rich-text page written as an A4 PDF file.

#include <filesystem>
#include <string>

class QTextDocument;

namespace tessaline {

// Lays the page out on A4 sheets and writes the PDF file crash-safely (a
// temporary file beside it, renamed over it once complete). False with
// `error` set (UTF-8) when the file could not be written.
bool WritePagePdf(const QTextDocument& page, const std::filesystem::path& file, std::string& error);

}  // namespace tessaline
