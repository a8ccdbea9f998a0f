#pragma once
// Registration numbers, child-row ids, comparison ids and picture-file
// names. Numbers this program issues are "XXK-" and six digits.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::store {

class Cursor;
class Table;

// The dossier tables whose files hold registration numbers, in the order
// they are scanned for the highest one.
const std::vector<std::string>& RegNoTables();

// The highest six-digit number of an "XXK-" registration number (prefix
// letter case ignored) in the REG_NO fields of the dossier table files of
// `storeFolder`; 0 when there is none. Numbers whose six characters are not
// all digits are skipped; missing files are skipped. Throws CdsError or
// FileError when a file cannot be read.
int HighestStoredRegNo(const std::filesystem::path& storeFolder);

// The same highest number over the rows of one table (0 without REG_NO).
int HighestRegNoIn(const Table& table);

// "XXK-" + `number` as six digits with leading zeros.
std::string FormatRegNo(int number);

// One more than the largest whole number at 1-based field `position` among
// the rows the cursor shows, as text; "1" when there is none. Empty values
// and values that are not numbers are skipped.
std::string GetMaxID(const Cursor& cursor, int position);

// The comparison id of a dossier: its registration number, trimmed, read as
// a whole number from the fifth character on. Empty when that is no number.
std::optional<std::int64_t> ComparisonIdOf(std::string_view regNo);

// The slot letter of a picture file named registration number + slot letter
// + extension ("S" for XXK-000001S.gif); empty for any other name.
std::string PictureTypeOfFile(std::string_view fileName);

}  // namespace tessaline::store
