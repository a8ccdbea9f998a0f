#pragma once
// Rows in the table files' own encoding: a status byte, two bits a field
// (01 null, 00 a value follows), then the values present, each as its
// column lays it out. A table keeps its rows this way, read in place from
// its file, and decodes a value when it is asked for one: a store of
// thousands of dossiers then costs little more than its files.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cds/column_codec.h"
#include "cds/field.h"
#include "cds/null_bits.h"
#include "cds/value.h"

namespace tessaline::store {

class RowCodec {
 public:
  RowCodec() : RowCodec(std::vector<FieldDef>{}) {}
  // Throws CdsError for a field no row can be read with.
  explicit RowCodec(std::vector<FieldDef> fields);

  std::size_t fieldCount() const { return columns_.size(); }

  // Checks the row that starts at `offset` of `bytes`, every value in it,
  // and returns its length. `merged` tells whether the row is as a merged
  // table writes it (status 0, every field null or present, no bytes that
  // stand for null), so that it can be kept as it is. Throws CdsError.
  std::size_t check(std::string_view bytes, std::size_t offset, bool& merged) const;

  // The values of a row that check() accepted as merged, with their own
  // bytes.
  std::vector<Value> values(std::string_view row) const;
  Value value(std::string_view row, std::size_t field) const;
  // The bytes of a text field where they lie in the row, without a copy;
  // nothing when the field is null or holds no text.
  std::optional<std::string_view> textInPlace(std::string_view row, std::size_t field) const;

  // The merged row of `values` (one a field). Throws CdsError naming the
  // field that cannot hold its value.
  std::string encode(const std::vector<Value>& values) const;

 private:
  // Where the value of `field` (present) starts in the row.
  std::size_t valueOffset(std::string_view row, std::size_t field) const;
  // The null bits of `field` (after the row's status byte).
  int mark(std::string_view row, std::size_t field) const { return NullBitsOf(row.substr(1), field); }
  std::size_t markBytes() const { return NullBitBytes(columns_.size()); }

  // Shared, so that the columns' field pointers stay valid in copies.
  std::shared_ptr<const std::vector<FieldDef>> fields_;
  std::vector<Column> columns_;
};

}  // namespace tessaline::store
