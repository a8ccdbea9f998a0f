#pragma once
// When each dossier of the store was last saved here (by the window's 保存
// or by an import): one line per registration number, "REG_NO<TAB>yyyy/mm/dd
// hh:mm" in local time, in the store's SaveDates.txt. The table files carry
// no such date, and the submission archives must not, so it is kept beside
// them; a dossier with no line shows no date. Written crash-safely.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/atomic_file.h"  // FileError

namespace tessaline::store {

using SaveDates = std::map<std::string, std::string, std::less<>>;  // by registration number

// The dates of the store in `storeFolder`; lines that are not a number and
// a date are passed over, and a missing file holds none.
SaveDates ReadSaveDates(const std::filesystem::path& storeFolder);

// The local time now as the dates are kept: "yyyy/mm/dd hh:mm".
std::string SaveDateNow();

// Sets the date of `regNo` to now, or removes its line; the file is
// written anew. Throws FileError when it cannot be written.
void RecordSaveDate(const std::filesystem::path& storeFolder, std::string_view regNo);
void ForgetSaveDate(const std::filesystem::path& storeFolder, std::string_view regNo);

// As above, where the dossier itself is already stored or gone: a failed
// write loses no data, only the list's date, so it is passed over.
void RecordSaveDateQuietly(const std::filesystem::path& storeFolder, std::string_view regNo);
void ForgetSaveDateQuietly(const std::filesystem::path& storeFolder, std::string_view regNo);

// The file's name in the store's folder.
inline constexpr const char* kSaveDatesFile = "SaveDates.txt";

}  // namespace tessaline::store
