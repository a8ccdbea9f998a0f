#pragma once
// Data versions of the table files and their upgrade.
//
// Every exported dossier carries the data version of the program that wrote
// it in NT_TBL_MAIN.REG_VERSION. Older versions had fewer fields at the end
// of some tables (a later version only appends fields); the upgrade chain
// brings the table files of one imported dossier to the current layout of
// the templates in Zero/ before import copies their rows into the store.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/message_service.h"
#include "common/program_folder.h"
#include "store/cursor.h"
#include "store/table.h"

namespace tessaline::store {

inline constexpr std::string_view kCurrentDataVersion = "7800";

// Sets REG_VERSION of the current NT_TBL_MAIN row to the current version
// and DATA_TYPE_CODE to "1", each by an edit (a row is appended when the
// cursor shows none) and a post.
void StampVersion(Cursor& main);

// REG_VERSION of the first row of the folder's NT_TBL_MAIN.cds, trimmed;
// empty when it is empty, when the table has no row, or when it is a number
// below 7000. Throws FileError or CdsError when the file is missing or
// cannot be read.
std::string DataVersionOf(const std::filesystem::path& folder);

bool IsCurrentVersion(const std::filesystem::path& folder);

// Brings the table files of one dossier in `folder` (import's Temp/) to the
// current layout, taking the templates from `program.Templates()`. Shows one
// warning when every step completed and one error when a step failed; refuses
// data newer than this program and data whose version cannot be read. The
// steps work on copies: the folder's files change only when every step
// succeeded. False when the data cannot be used.
bool UpgradeData(const ProgramFolder& program, const std::filesystem::path& folder, MessageService& messages);

// "kw" when the third character of the first REG_NO of the folder's
// NT_TBL_MAIN.cds is "K" or "k" (this edition), else "ks". Throws like
// DataVersionOf.
std::string EditionOf(const std::filesystem::path& folder);

// Clears in a staged table of the other edition what does not apply to
// this edition; the table is known by its name, with or without the
// working-table prefix "CdsTemp". Deleted rows are written to the table's
// file at once; cleared fields are changed in memory only.
void ClearForOtherEdition(Table& staged);

}  // namespace tessaline::store
