#pragma once
// The rows of one dossier across the thirteen dossier tables, as values
// owned by the copy (no table or arena is shared), so they can be handed to
// another thread, written to a file and put back into the tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cds/field.h"
#include "store/data_module.h"

namespace tessaline::store {

struct DossierTableRows {
  std::string table;
  std::vector<FieldDef> fields;
  std::vector<Row> rows;
};

// The thirteen dossier tables in the order of their schemas; the comparison
// lines (NT_TBL_COMPARE_DETAIL) belong to the dossier by REC_ID.
using DossierRows = std::vector<DossierTableRows>;

// A text the controls hold that has not reached its field yet.
struct UnwrittenText {
  const Cursor* cursor = nullptr;
  std::string field;
  std::string bytes;  // as the field keeps it (CP932)
};

// The open dossier's rows as they stand in memory: every cursor's pending
// row (edit or insert, the views' too) in place of the stored one, and
// each of `unwritten` in its field (text fields only: a half-typed number
// or date is no value yet). The table engine is read on the calling thread.
DossierRows OpenDossierRows(TDM1& data, const std::vector<UnwrittenText>& unwritten = {});

// The rows the tables hold for the dossier `regNo` (pending rows not included).
DossierRows StoredDossierRows(TDM1& data, std::string_view regNo);

// Replaces the rows the tables hold for `regNo` by `rows` (fields matched by
// name; a field the tables lack is dropped, one the rows lack stays null).
// Every cursor must be in browse state.
void ReplaceDossierRows(TDM1& data, std::string_view regNo, const DossierRows& rows);

// The same rows under another registration number (and the comparison id
// that follows from it).
DossierRows RenumberedRows(DossierRows rows, std::string_view regNo);

// The rows as a table file holds them (a merged `.cds` packet).
std::string EncodedRows(const DossierTableRows& rows);

// A 64-bit FNV-1a fingerprint of `bytes`, continuing `hash`.
std::uint64_t Fingerprint(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL);

// A short fingerprint of the rows as the table files would hold them: equal
// for equal rows, different (all but certainly) for any difference.
std::string RowsDigest(const DossierRows& rows);

// The value of `field` in the first row of `table`; null when there is none.
Value FirstRowValue(const DossierRows& rows, std::string_view table, std::string_view field);

}  // namespace tessaline::store
