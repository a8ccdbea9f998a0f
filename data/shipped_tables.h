#pragma once
// The table files that ship beside the program: the code tables, read from
// their UTF-8 TSV sources, and the empty dossier tables and templates.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/schemas.h"
#include "store/table.h"

namespace tessaline {

// Bad input in a source, with a message "<source>:<line>: <what is wrong>".
class ShippedTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The code table of `schema` from its TSV source (UTF-8, a header line of
// the table's field names, one row per line, LF or CR LF), texts in CP932.
// `sourceName` names the source in errors. Throws ShippedTableError.
std::shared_ptr<store::Table> CodeTableFromTsv(const store::TableSchema& schema, std::string_view utf8,
                                               const std::string& sourceName);

// Writes `bytes` crash-safely unless the file already holds them, so that
// an unchanged table keeps its time stamp. True when it wrote.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes);

// Writes the program folder's table files: every code table from
// `<sources>/<TABLE>.tsv` into FLATT_FILES/, the empty dossier tables into
// Zero/ and, where the store has none yet, into FLATT_FILES/ (a store that
// holds dossiers is never replaced). Throws ShippedTableError or FileError.
void WriteShippedTables(const std::filesystem::path& sources, const std::filesystem::path& programFolder);

}  // namespace tessaline
