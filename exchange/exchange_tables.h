#pragma once
// The thirteen tables a submission archive carries, in the order export
// and import work through them, with how import keys their rows.

#include <string>
#include <vector>

namespace tessaline::exchange {

// How import keys the rows of a table it appends.
enum class NewKeys {
  kRegNoOnly,     // REG_NO := the new number, REC_ID := 0 where there is one
  kContacts,      // REC_ID := 1, 2, 3 … in the former order
  kComparison,    // REC_ID := the new comparison number
  kPictureRows,   // only rows whose picture file came with the archive
};

struct ExchangeTable {
  std::string name;
  // Rows of the dossier are those whose REC_ID equals its comparison's,
  // not those of its REG_NO.
  bool keyedByComparison = false;
  NewKeys newKeys = NewKeys::kRegNoOnly;
  // Cleared of what does not apply when the archive comes from the other
  // edition.
  bool clearedForOtherEdition = false;
};

const std::vector<ExchangeTable>& ExchangeTables();

// The staging file of a table in Temp/: table name + ".Cds".
std::string StagingFileName(const std::string& table);

// The table files a staging folder must hold to be imported (every
// exchanged table but NT_TBL_DETAIL_FREE, which older data lacks).
const std::vector<std::string>& RequiredStagingFiles();

}  // namespace tessaline::exchange
