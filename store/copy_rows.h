#pragma once
// Copying rows between tables of different layouts by field position.

#include "store/table.h"

namespace tessaline::store {

// Appends every row of `source`, in table order, to `target`, setting
// target field i from source field i for every source field (converted to
// the target field's type); the target's further fields stay null. Throws
// StoreError when the target has fewer fields than the source, before
// anything is copied.
void CopyRowsByPosition(const Table& source, Table& target);

}  // namespace tessaline::store
