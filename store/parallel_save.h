#pragma once
// Writing several table files at once: each is encoded and flushed to the
// disk on a thread of its own, so a save costs about the time of its
// largest table rather than of all of them together.

#include <span>
#include <string>
#include <vector>

#include "store/table.h"

namespace tessaline::store {

// Writes each table's file crash-safely. The tables are only read while
// this runs; the caller owns them and waits for the end, so the engine is
// still used by one thread at a time. Returns for each table the reason its
// write failed, empty when it was written (its flag is then cleared).
std::vector<std::string> SaveTablesInParallel(std::span<Table* const> tables);

}  // namespace tessaline::store
