/*
 * Saves several tables at once: their file sizes set the order, each table is encoded and written
 * by the parallel runner, one failure text per table is collected, and only tables without one are
 * marked saved.
 */
#include "store/parallel_save.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "store/parallel_work.h"

namespace tessaline::store {

std::vector<std::string> SaveTablesInParallel(std::span<Table* const> tables) {
  std::vector<std::string> failures(tables.size());
  std::vector<std::uintmax_t> sizes(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    std::error_code ec;
    sizes[i] = std::filesystem::file_size(tables[i]->path(), ec);
    // An unreadable size counts as 0, which only schedules that table last.
    if (ec) sizes[i] = 0;
  }
  RunInParallel(LargestFirst(sizes), [&](std::size_t i) {
    try {
      WriteFileAtomically(tables[i]->path(), tables[i]->encode());
    } catch (const std::exception& error) {
      failures[i] = error.what();
      if (failures[i].empty()) failures[i] = tables[i]->path().string() + ": cannot be written";
    }
  });
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (failures[i].empty()) tables[i]->markSaved();
  return failures;
}

}  // namespace tessaline::store
