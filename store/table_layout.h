#pragma once
// Whether a table read from the store folder has the layout the program
// works with. Later layouts only append fields, so a file of an older
// layout lacks some trailing fields (they are added, null) and a file of a
// newer one has more (they are kept). A table lacking any other field the
// program uses is damaged.

#include <vector>

#include "cds/field.h"
#include "store/table.h"

namespace tessaline::store {

// Brings `table` to `layout` as above; throws CdsError naming the table and
// the first missing field when it cannot.
void FitToLayout(Table& table, const std::vector<FieldDef>& layout);

}  // namespace tessaline::store
