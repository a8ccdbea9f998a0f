/*
 * Builds the HTML fragments the preview page assembles: text tables, pictures, the rows of child
 * tables and the life-cycle cost table. Every line is ended with CR LF. Dossier texts pass through
 * EscapeHtml, while the blocks' own markup does not.
 */
#include "preview/html_blocks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/cp932_codec.h"
#include "common/image_size.h"
#include "common/number_text.h"
#include "preview/page_text.h"
#include "store/cursor.h"
#include "store/value_ops.h"

namespace tessaline::preview {
namespace {

constexpr const char* kLineEnd = "\r\n";

// A box that holds no finite number counts as 0. Other values are clamped to -1 … 1000 and
// truncated, so "2.7" gives 2 and "5000" gives 1000.
int HeadingCount(std::string_view box) {
  const std::optional<double> number = ParseNumber(box);
  return number && std::isfinite(*number) ? static_cast<int>(std::clamp(*number, -1.0, 1000.0)) : 0;
}

// The row's value as the cursor shows it: the pending one for the current row.
std::string RowText(const store::Cursor& rows, int position, int field) {
  // The cursor's current row is read through value(), which holds pending edits; other rows are
  // read through valueAt.
  return store::FieldText(position == rows.position() ? rows.value(field) : rows.valueAt(position, field));
}

std::string Line(std::string_view text) { return std::string(text) + kLineEnd; }

// A file: URL of `path` in ASCII only: the page is CP932, so a folder named
// in any other script reaches the page's reader only percent-encoded.
std::string FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string bytes = path.generic_string();
  std::string url = bytes.starts_with('/') ? "file://" : "file:///";
  for (const char c : bytes) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/:").find(c) != std::string_view::npos;
    if (plain) {
      url += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

}  // namespace

std::string GridToHtml(const TextGrid& grid, std::string_view headingCols, std::string_view headingRows,
                       std::string_view title) {
  const GridSize size = GridExtent(grid);
  // A grid without any filled column or row produces no block at all.
  if (size.maxCol == 0 || size.maxRow == 0) return {};
  const int headCols = HeadingCount(headingCols);
  const int headRows = HeadingCount(headingRows);
  std::string html = Line("<CENTER>") + Line("<CENTER>") +
                     Line("<TABLE BORDER=1 CELLPADDING=4 CELLSPACING=0 WIDTH=90%>") +
                     Line("<CAPTION>" + EscapeHtml(title) + "</CAPTION>");
  for (int row = 1; row <= size.maxRow; ++row) {
    html += Line("<TR>");
    for (int col = 1; col <= size.maxCol; ++col) {
      // Every cell is a TH; the heading cells are only tinted. With headCols = 1, all of column 1
      // and the heading rows get the tint.
      html += Line(col <= headCols || row <= headRows ? "<TH BGCOLOR=#FFFFD0>" : "<TH>");
      // The trailing &nbsp; gives an empty cell some content, so it still draws as a cell.
      html += Line(EscapeHtml(grid.Cell(col, row)) + "&nbsp;");
      html += Line("</TH>");
    }
    html += Line("</TR>");
  }
  return html + Line("</TABLE>") + Line("</CENTER>") + Line("</CENTER>");
}

std::string PictureToHtml(std::string_view caption, const std::filesystem::path& imagesFolder,
                          std::string_view fileName) {
  if (fileName.empty()) return {};
  // Only a file of the picture folder: a stored name with folders in it
  // (an imported dossier's) never reaches other files.
  const std::filesystem::path path = imagesFolder / std::filesystem::path(std::string(fileName)).filename();
  const std::uint16_t width = ImageWidth(path);
  std::string size;
  // Wider pictures are scaled to 400 pixels, keeping the aspect ratio rounded to the nearest
  // pixel: 1000 × 750 becomes 400 × 300. Narrower pictures get no size attributes.
  if (width > 400) {
    const double height = ImageHeight(path);
    const auto scaled = static_cast<long long>(height / width * 400 + 0.5);
    size = "width=\"400\" height=\"" + std::to_string(scaled) + "\"";
  }
  return Line("<CENTER>") + Line("<IMG SRC=\"" + FileUrl(path) + "\" " + size + ">") + Line("<BR>") +
         Line(EscapeHtml(caption)) + Line("</CENTER>");
}

std::string RowsToHtml(const store::Cursor& rows, int skip1, int skip2, int skip3, int skip4) {
  std::string html;
  for (int position = 0; position < rows.rowCount(); ++position) {
    html += Line("<TR>");
    for (int field = 0; field < rows.fieldCount(); ++field) {
      if (field == skip1 || field == skip2 || field == skip3 || field == skip4) continue;
      // Line breaks in a field are turned into HTML breaks.
      html += Line("<TD>" + EscapeHtmlWithBreaks(RowText(rows, position, field)) + "&nbsp;</TD>");
    }
    html += Line("</TR>");
  }
  return html;
}

std::string OtherContactRowsToHtml(const store::Cursor& rows) {
  constexpr int kPostCode = 8;
  constexpr int kAddress = 5;
  std::string html;
  for (int position = 0; position < rows.rowCount(); ++position) {
    const auto cell = [&](int field) {
      return Line("<TD>" + EscapeHtml(RowText(rows, position, field)) + "&nbsp;</TD>");
    };
    html += Line("<TR>");
    for (int field = 0; field < rows.fieldCount(); ++field) {
      // The post code is emitted just before the address instead of in its own place, so the cells
      // run 2, 3, 4, 8, 5, 6, 7, 9, 10, 12 and onward.
      if (field == 0 || field == 1 || field == kPostCode || field == 11) continue;
      // Only when the cursor actually has a field at the post code position.
      if (field == kAddress && kPostCode < rows.fieldCount()) html += cell(kPostCode);
      html += cell(field);
    }
    html += Line("</TR>");
  }
  return html;
}

std::string CycleCostToHtml() {
  // Built once, on the first call. The lines are joined with CR LF, with no line end after the
  // last one, and converted from UTF-8 to CP932 to match the page.
  static const std::string block = [] {
    const char* lines[] = {"<table border=\"1\" width=\"100%\">",
                           "<tr>",
                           "<td bgcolor=\"#FFFFD0\"><br></td>",
                           "<td align=\"center\" bgcolor=\"#FFFFD0\">１年</td>",
                           "<td align=\"center\" bgcolor=\"#FFFFD0\">３年</td>",
                           "<td align=\"center\" bgcolor=\"#FFFFD0\">５年</td>",
                           "<td align=\"center\" bgcolor=\"#FFFFD0\">１０年</td>",
                           "</tr>",
                           "<tr>",
                           "<td bgcolor=\"#FFFFD0\">新技術</td>",
                           "<td align=\"right\"><%=NEWTECH_COST_ONE%></td>",
                           "<td align=\"right\"><%=NEWTECH_COST_THREE%></td>",
                           "<td align=\"right\"><%=NEWTECH_COST_FIVE%></td>",
                           "<td align=\"right\"><%=NEWTECH_COST_TEN%></td>",
                           "</tr>",
                           "<tr>",
                           "<td bgcolor=\"#FFFFD0\">従来技術</td>",
                           "<td align=\"right\"><%=OLDTECH_COST_ONE%></td>",
                           "<td align=\"right\"><%=OLDTECH_COST_THREE%></td>",
                           "<td align=\"right\"><%=OLDTECH_COST_FIVE%></td>",
                           "<td align=\"right\"><%=OLDTECH_COST_TEN%></td>",
                           "</tr>",
                           "</table>"};
    std::string utf8;
    for (const char* line : lines) utf8 += std::string(utf8.empty() ? "" : kLineEnd) + line;
    return Utf8ToCp932(utf8).bytes;
  }();
  return block;
}

}  // namespace tessaline::preview
