#pragma once
// How complete each dossier of a store is, as its files hold it: the number
// of problems its check report lists. The store is opened read-only by a
// data module of its own, so a worker thread can count while the program
// works on its own tables.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/program_folder.h"

namespace tessaline {

// The count of each dossier by registration number (CP932); nothing when
// the store cannot be read or `stopped` said so (asked between dossiers).
std::optional<std::map<std::string, int>> CountStoredProblems(const ProgramFolder& folder,
                                                              const std::function<bool()>& stopped);

}  // namespace tessaline
