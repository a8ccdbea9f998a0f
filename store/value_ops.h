#pragma once
// Comparing, keying, converting and showing values: the one place where the
// store decides how values of different kinds meet.

#include <string>

#include "cds/field.h"
#include "cds/value.h"
#include "cds/value_text.h"

namespace tessaline::store {

// Ordering of two values: null first, numbers by value, dates and moments
// by time, strings by their bytes; a string against a number compares as
// numbers when the string reads as one. Returns <0, 0 or >0.
int CompareValues(const Value& a, const Value& b);

// A key under which equal link and lookup values meet: numbers by their
// shortest text (so 1, 1.0 and "1" meet), strings by their bytes.
std::string ValueKey(const Value& value);

// The value as `field` stores it: numbers read from text, text from
// numbers, a date from a moment and back. Throws StoreError when the value
// cannot be held ("abc" in a float field).
Value CoerceToField(const Value& value, const FieldDef& field);

// The field text: strings as stored, numbers in shortest decimal form
// (FormatNumber), flags "True"/"False", dates "yyyy/mm/dd", moments with
// " hh:nn:ss" when not midnight, the empty text for null.
std::string FieldText(const Value& value);

}  // namespace tessaline::store
