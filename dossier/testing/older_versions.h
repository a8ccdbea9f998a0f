#pragma once
// Table files of one dossier as older releases wrote them, for tests of the
// data-version upgrade and of import. A later data version only appends
// fields, so an older layout is the current one with trailing fields left
// out; which tables were shorter in which version is chosen here so that
// every step of the upgrade chain has work to do.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cds/cds_packet.h"
#include "cds/value.h"

namespace tessaline::store::testing {

struct OlderLayout {
  // Trailing fields each table lacked in that version; tables not named
  // had their current fields.
  std::map<std::string, int> missingFields;
  bool hasDetailFree = true;  // NT_TBL_DETAIL_FREE came late
};

// The layout of "7000" … "7500"; any other version: the current layout
// without NT_TBL_DETAIL_FREE.
OlderLayout OlderLayoutOf(std::string_view version);

// Writes the thirteen dossier tables, empty and in the current layout, as
// `<table>.cds` into `folder` (the templates of Zero/).
void WriteTemplates(const std::filesystem::path& folder);

// Writes the table files of dossier `regNo` into `folder` in `layout`, with
// `regVersion` in NT_TBL_MAIN.REG_VERSION (a string value gives the field
// the string type, as a foreign file may have it). Returns the rows written
// per table, in the current layout (the left-out fields are null).
std::map<std::string, std::vector<std::vector<Value>>> WriteDossierFiles(const std::filesystem::path& folder,
                                                                         const OlderLayout& layout,
                                                                         const std::string& regNo,
                                                                         const Value& regVersion);

}  // namespace tessaline::store::testing
