#pragma once
// One conversion run short of writing: the working copies of the legacy
// files are made, read and turned into staged rows. The caller appends the
// rows to the tables in Temp/ and saves them, and shows the messages.

#include <string>
#include <vector>

#include "converter/column_kind.h"
#include "converter/converter_command.h"
#include "converter/legacy_rows.h"

namespace tessaline::converter {

struct ConversionOutcome {
  StagedRows rows;                    // to append; empty when there is nothing to convert
  std::vector<std::string> messages;  // for the user (UTF-8), in the order they arose
  bool legacyFileRead = false;        // the chosen file (or the index file) was copied and read

  bool ok() const { return rows.ok() && messages.empty(); }
};

// Deletes earlier working copies in the converter folder, copies the chosen
// file and converts record 1 of the copy. A chosen file that cannot be
// copied converts nothing, without a message.
ConversionOutcome ConvertNewTechFile(const NewTechFiles& files, const ColumnKindOf& kindOf = StoreColumnKind);

// Copies the index file and, when it exists, the line file, then converts
// index record 1 and the lines that belong to it (to comparison id 0 when the
// index holds no record). A refused index version converts nothing, lines
// included, with the version message. An index file that cannot be copied
// converts nothing, without a message.
ConversionOutcome ConvertComparisonFiles(const ComparisonFiles& files, const ColumnKindOf& kindOf = StoreColumnKind);

}  // namespace tessaline::converter
