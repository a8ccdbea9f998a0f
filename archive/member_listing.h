#pragma once
// The open / close / find-first / find-next entries every built-in library
// offers, over a listing of an archive's members taken when it is opened.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/archiver_library.h"

namespace tessaline::archive {

// Nothing when the file is not an archive of the library's format.
using ListMembers = std::function<std::optional<std::vector<IndividualInfo>>(const std::string& file_name)>;

// Adds "<prefix>OpenArchive", "<prefix>CloseArchive", "<prefix>FindFirst"
// and "<prefix>FindNext".
void AddListingEntries(std::map<std::string, Entry>& entries, const std::string& prefix, ListMembers list);

}  // namespace tessaline::archive
