/*
 * Builds the layouts of older data versions and writes one dossier's table files in them. Each
 * older layout is the next newer one with more trailing fields cut from some tables, so Layout7000
 * carries every shortening made for 7100 to 7500. Every one of these layouts also leaves out
 * NT_TBL_DETAIL_FREE. WriteDossierFiles draws rows in the current schema, nulls the cut fields and
 * writes only the kept prefix to each .cds file. It returns the full-width rows so a test can
 * compare an upgraded store with what it should hold.
 */
#include "dossier/testing/older_versions.h"

#include <random>

#include "cds/cds_file.h"
#include "dossier/testing/store_generator.h"
#include "store/schemas.h"
#include "store/table.h"

namespace tessaline::store::testing {

namespace {

// Oldest first: what each version still lacked. Contacts gained their post
// code, mail, web address and order; the main table the classifications 2
// to 5 and the abstract; the detail table the certifications, programme
// counts and cycle costs; descriptions their patent remarks; pictures the
// patent option groups.
OlderLayout Layout7500() { return {{{"NT_TBL_DETAIL", 9}, {"NT_TBL_DESCRIPTION", 1}, {"NT_TBL_PICTURE", 15}}, false}; }

OlderLayout Layout7400() {
  OlderLayout layout = Layout7500();
  // This replaces the 9 of 7500 rather than adding to it, because the count is the total lacked in
  // that version: 7400's detail table is 13 fields short.
  layout.missingFields["NT_TBL_DETAIL"] = 13;
  return layout;
}

OlderLayout Layout7300() {
  OlderLayout layout = Layout7400();
  layout.missingFields["NT_TBL_MAIN"] = 17;
  return layout;
}

OlderLayout Layout7200() {
  OlderLayout layout = Layout7300();
  layout.missingFields["NT_TBL_COMPANY"] = 4;
  return layout;
}

OlderLayout Layout7100() {
  OlderLayout layout = Layout7200();
  // From 7100 on, the detail table lacks 25 trailing fields: the 13 of 7400 and 12 more.
  layout.missingFields["NT_TBL_DETAIL"] = 25;
  return layout;
}

OlderLayout Layout7000() {
  OlderLayout layout = Layout7100();
  layout.missingFields["NT_TBL_MAIN"] = 20;
  layout.missingFields["NT_TBL_COMPANY"] = 5;
  return layout;
}

// Tables that hold several rows per dossier get three, so upgrade and import are tested on more
// than one row.
int RowsOf(const std::string& table) {
  if (table == "NT_TBL_COMPANY" || table == "PL_TBL_PROJECT_MOC" || table == "NT_TBL_CONST_CONDITION" ||
      table == "NT_TBL_COMPARE_DETAIL") {
    return 3;
  }
  return 1;
}

}  // namespace

OlderLayout OlderLayoutOf(std::string_view version) {
  if (version == "7000") return Layout7000();
  if (version == "7100") return Layout7100();
  if (version == "7200") return Layout7200();
  if (version == "7300") return Layout7300();
  if (version == "7400") return Layout7400();
  if (version == "7500") return Layout7500();
  return {{}, false};
}

void WriteTemplates(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const TableSchema& schema : DossierTableSchemas()) {
    Table table(schema.name, schema.fields);
    table.setPath(folder / (schema.name + ".cds"));
    table.save();
  }
}

std::map<std::string, std::vector<std::vector<Value>>> WriteDossierFiles(const std::filesystem::path& folder,
                                                                         const OlderLayout& layout,
                                                                         const std::string& regNo,
                                                                         const Value& regVersion) {
  std::filesystem::create_directories(folder);
  // A fixed seed, so every call draws the same values.
  std::mt19937 rng(7);
  std::map<std::string, std::vector<std::vector<Value>>> written;
  for (const TableSchema& schema : DossierTableSchemas()) {
    if (schema.name == "NT_TBL_DETAIL_FREE" && !layout.hasDetailFree) continue;
    const auto missing = layout.missingFields.find(schema.name);
    // For example, NT_TBL_MAIN in the 7000 layout keeps all but its last 20 fields.
    const std::size_t kept = schema.fields.size() - (missing == layout.missingFields.end() ? 0 : missing->second);

    CdsPacket packet;
    packet.fields.assign(schema.fields.begin(), schema.fields.begin() + static_cast<std::ptrdiff_t>(kept));
    auto& rows = written[schema.name];
    for (int ordinal = 1; ordinal <= RowsOf(schema.name); ++ordinal) {
      // Rows are generated as dossier 12; REG_NO and REG_VERSION are overwritten just below.
      std::vector<Value> row = GenerateRow(schema, 12, ordinal, rng);
      for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const std::string& name = schema.fields[i].name;
        if (name == "REG_NO") row[i] = Value(regNo);
        if (name == "REG_VERSION") row[i] = regVersion;
        // This runs after the two overwrites, so a cut REG_NO or REG_VERSION also reads null,
        // matching what the file holds.
        if (i >= kept) row[i] = Value();
      }
      rows.push_back(row);
      // The file gets only the first kept values, while the returned row keeps its full width.
      packet.rows.push_back(
          CdsRow{0, {}, std::vector<Value>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(kept))});
    }
    // Only the field's declared type changes; the value itself was already written into the row.
    if (schema.name == "NT_TBL_MAIN" && regVersion.holds<std::string>()) {
      for (FieldDef& field : packet.fields)
        if (field.name == "REG_VERSION") field = FieldDef::String("REG_VERSION", 10);
    }
    WriteCdsFile(folder / (schema.name + ".cds"), packet);
  }
  return written;
}

}  // namespace tessaline::store::testing
