/*
 * Appends the rows of one table to another whose leading fields match it, pairing fields by
 * position.
 */
#include "store/copy_rows.h"

#include "store/store_error.h"

namespace tessaline::store {

void CopyRowsByPosition(const Table& source, Table& target) {
  // Checked before the first append, so a too narrow target is left unchanged.
  if (target.fieldCount() < source.fieldCount())
    throw StoreError("table " + target.name() + " has " + std::to_string(target.fieldCount()) +
                     " fields, fewer than the " + std::to_string(source.fieldCount()) + " of " + source.name());
  for (const RowId id : source.rowIds()) {
    // Target fields past the source's keep a default Value.
    Row row(static_cast<std::size_t>(target.fieldCount()));
    const Row& from = source.row(id);
    std::copy(from.begin(), from.end(), row.begin());
    target.appendRow(std::move(row));
  }
}

}  // namespace tessaline::store
