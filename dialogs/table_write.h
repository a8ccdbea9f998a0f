#pragma once
// Writing a table's file at once when a dialog stores a row. A failed write
// loses nothing: the row is posted and the table keeps its changed flag, so
// the file is written again when the dossier is saved or the program ends.
// The user is told at once which file could not be written and why.

#include "common/message_service.h"

namespace tessaline {

namespace store {
class Table;
}

// Writes `table`'s file; on failure shows the notice and gives false.
bool WriteTableTellingFailure(store::Table& table, MessageService& messages);

}  // namespace tessaline
