/*
 * Builds the table files shipped in the program folder. WriteShippedTables parses each code
 * table's TSV source through CodeTableFromTsv, which checks the header line and converts every
 * cell with CellValue. It writes each encoded table through WriteIfChanged, then writes an empty
 * table for each dossier schema. SourceLine carries the source name and line, so each failure
 * throws ShippedTableError naming that position.
 */
#include "data/shipped_tables.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/number_text.h"
#include "common/program_folder.h"

namespace tessaline {

namespace {

// Always returns at least one part: an empty text gives one empty part, a trailing separator gives
// a trailing empty part, and "a\t\tb" splits into three.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::string CodePointText(char32_t c) {
  char buffer[16];
  // At least four hex digits: 0x41 gives U+0041, and 0x1F600 gives U+1F600.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

class SourceLine {
 public:
  SourceLine(const std::string& source, int line) : where_(source + ":" + std::to_string(line) + ": ") {}
  // [[noreturn]] lets the cases of CellValue call Fail with no return statement after it.
  [[noreturn]] void Fail(const std::string& what) const { throw ShippedTableError(where_ + what); }

 private:
  std::string where_;
};

store::Value CellValue(const store::FieldDef& field, std::string_view cell, const SourceLine& at) {
  // An empty cell becomes an empty value whatever the field's type; this is checked before any
  // parsing.
  if (cell.empty()) return {};
  const std::string quoted = " \"" + std::string(cell) + "\" of " + field.name;
  switch (field.code()) {
    case store::TypeCode::kInteger: {
      std::int32_t value = 0;
      // from_chars must consume the whole cell and fit in 32 bits, so "12a", "+5" and "3000000000"
      // all fail.
      const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
      if (error != std::errc() || end != cell.data() + cell.size()) at.Fail("not a whole number of 32 bits:" + quoted);
      return store::Value(value);
    }
    case store::TypeCode::kFloat: {
      const auto value = ParseNumber(cell);
      if (!value) at.Fail("not a number:" + quoted);
      return store::Value(*value);
    }
    case store::TypeCode::kString: {
      const Cp932Encoded encoded = Utf8ToCp932(cell);
      if (!encoded.ok()) at.Fail("character " + CodePointText(encoded.unmappable) + " has no CP932 form in" + quoted);
      // The width is counted in CP932 bytes, not UTF-8 bytes: "日本" is 6 bytes in UTF-8 but 4 here.
      if (static_cast<int>(encoded.bytes.size()) > field.width())
        at.Fail(std::to_string(encoded.bytes.size()) + " bytes, more than the " + std::to_string(field.width()) +
                " of" + quoted);
      return store::Value(encoded.bytes);
    }
    default:
      at.Fail("field " + field.name + " has a type the shipped tables do not write");
  }
}

}  // namespace

std::shared_ptr<store::Table> CodeTableFromTsv(const store::TableSchema& schema, std::string_view utf8,
                                               const std::string& sourceName) {
  auto table = std::make_shared<store::Table>(schema.name, schema.fields);
  // One final LF is dropped, so a file that ends in a newline does not yield an empty last line.
  if (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
  const auto lines = SplitAt(utf8, '\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const SourceLine at(sourceName, static_cast<int>(n) + 1);
    std::string_view line = lines[n];
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto cells = SplitAt(line, '\t');
    if (n == 0) {
      std::string expected;
      for (const auto& field : schema.fields) expected += (expected.empty() ? "" : "\t") + field.name;
      // The header must match the schema's field names exactly, joined by tabs in schema order.
      if (line != expected) at.Fail("header is not the fields of " + schema.name + " (" + expected + ")");
      continue;
    }
    if (cells.size() != schema.fields.size())
      at.Fail(std::to_string(cells.size()) + " fields, " + schema.name + " has " +
              std::to_string(schema.fields.size()));
    store::Row row;
    for (std::size_t i = 0; i < cells.size(); ++i) row.push_back(CellValue(schema.fields[i], cells[i], at));
    table->appendRow(std::move(row));
  }
  return table;
}

bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes) {
  // The existence check avoids reading a missing file, and equal bytes skip the write.
  if (std::filesystem::exists(path) && store::ReadWholeFile(path) == bytes) return false;
  store::WriteFileAtomically(path, bytes);
  return true;
}

void WriteShippedTables(const std::filesystem::path& sources, const std::filesystem::path& programFolder) {
  const ProgramFolder folder(programFolder);
  std::filesystem::create_directories(folder.Store());
  std::filesystem::create_directories(folder.Templates());
  for (const store::TableSchema& schema : store::CodeTableSchemas()) {
    const auto source = sources / (schema.name + ".tsv");
    const auto table = CodeTableFromTsv(schema, store::ReadWholeFile(source), source.string());
    WriteIfChanged(folder.Store() / (schema.name + ".cds"), table->encode());
  }
  for (const store::TableSchema& schema : store::DossierTableSchemas()) {
    const std::string empty = store::Table(schema.name, schema.fields).encode();
    const std::string file = schema.name + ".cds";
    // The template is refreshed on every run, but the store copy is written only when absent,
    // since that file may already hold dossiers.
    WriteIfChanged(folder.Templates() / file, empty);
    if (!std::filesystem::exists(folder.Store() / file)) store::WriteFileAtomically(folder.Store() / file, empty);
  }
}

}  // namespace tessaline
