#pragma once
// The kinds of the columns the converter fills, as the store's tables define
// them. The staged files in Temp/ carry their own layout; this is the layout
// the store's empty tables have, for callers that have no file at hand.

#include <functional>
#include <string_view>

#include "converter/column_value.h"

namespace tessaline::converter {

using ColumnKindOf = std::function<ColumnKind(std::string_view table, std::string_view field)>;

// Number and date columns of the converted tables; every other column is
// text. MIN_VAL and MAX_VAL of NT_TBL_CONST_CONDITION are text here: the
// legacy record holds them as text and the store leaves their type open.
ColumnKind StoreColumnKind(std::string_view table, std::string_view field);

}  // namespace tessaline::converter
