#pragma once
// The HTML blocks the preview page builds itself: text tables, pictures,
// the rows of child tables and the life-cycle cost table. Dossier texts in
// them are escaped; the blocks' own markup is not.

#include <filesystem>
#include <string>
#include <string_view>

#include "dossier/text_grid.h"

namespace tessaline::store {
class Cursor;
}

namespace tessaline::preview {

// One text table as a centred HTML table (empty text for an empty grid).
// The heading boxes hold the numbers of heading columns and rows; a box that
// holds no number counts as no heading.
std::string GridToHtml(const TextGrid& grid, std::string_view headingCols, std::string_view headingRows,
                       std::string_view title);

// One picture with its caption, scaled to 400 pixels wide when wider; empty
// text for an empty file name. `imagesFolder` is the program's picture
// folder; only the last part of `fileName` counts. The picture is named by a
// percent-encoded file: URL, whatever the folders are called.
std::string PictureToHtml(std::string_view caption, const std::filesystem::path& imagesFolder,
                          std::string_view fileName);

// The rows the cursor shows as table rows, one cell per field position (in
// the cursor's order, lookup fields included) except the four skipped ones.
std::string RowsToHtml(const store::Cursor& rows, int skip1, int skip2, int skip3, int skip4);

// The other contacts as table rows: positions 0, 1, 8 and 11 left out, the
// post code (8) moved in front of the address (5).
std::string OtherContactRowsToHtml(const store::Cursor& rows);

// The life-cycle cost table; its cells are the placeholders of the eight
// cost fields, filled later like any field.
std::string CycleCostToHtml();

}  // namespace tessaline::preview
