#pragma once
// How one field's value is laid out in a row of a table file, and its
// decoding and encoding: shared by the packet codec and the row codec.

#include <cstddef>
#include <string>
#include <vector>

#include "cds/byte_input.h"
#include "cds/field.h"
#include "cds/value.h"

namespace tessaline::store {

class ValueArena;

enum class Layout {
  kInteger,
  kUnsigned,
  kBoolean,
  kFloat,
  kBcd,
  kDate,
  kTime,
  kDateTime,
  kSqlTimestamp,
  kText,
  kRaw,
  kNone
};

inline constexpr std::size_t kBcdBytes = 18;

struct Column {
  Layout layout = Layout::kNone;
  std::size_t size = 0;  // value bytes, or the length prefix when varying
  bool varying = false;
  bool cutAtZero = false;  // ANSI strings end at their first zero byte
  const FieldDef* field = nullptr;
};

// `field "NAME"`, for messages.
std::string DescribeField(const FieldDef& field);

// Throws CdsError for a type word no row can be read with.
Column ColumnFor(const FieldDef& field);
std::vector<Column> ColumnsFor(const std::vector<FieldDef>& fields);
void CheckNoNestedTables(const std::vector<FieldDef>& fields);

// Reads one value of column `c` and sets `into` (null before) to it: its
// bytes in `arena` when there is one, its own otherwise. With `into` null
// the value is only checked and passed over. Returns false for bytes that
// stand for null (a "special" decimal, a string not fetched). Throws
// CdsError for bytes that are no such value.
bool DecodeValue(ByteInput& in, const Column& c, ValueArena* arena, Value* into);

// Appends the bytes of `v` as column `c` lays them out; throws CdsError
// when the column cannot hold it.
void EncodeValue(std::string& out, const Column& c, const Value& v);

}  // namespace tessaline::store
