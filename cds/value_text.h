#pragma once
// The text of the calendar kinds of a value, as the dump and the field
// texts show them.

#include <cstdint>
#include <string>

#include "cds/value.h"

namespace tessaline::store {

// "yyyy/mm/dd" and "hh:nn:ss" (with ".zzz" when asked and not 0).
std::string DateText(Date date);
std::string TimeText(std::int64_t msOfDay, bool withMilliseconds);

}  // namespace tessaline::store
