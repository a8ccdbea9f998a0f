/*
 * Reads and writes rows in the table files' encoding. The constructor fixes the columns once;
 * check() validates a whole row and reports whether it can be kept as is. The readers then walk a
 * row that has already been checked: valueOffset() skips the values present before a field, and
 * value() or textInPlace() decode from that point. encode() builds the merged form that check()
 * accepts.
 */
#include "cds/row_codec.h"

#include <algorithm>
#include <cstring>

#include "cds/cds_packet.h"

namespace tessaline::store {

RowCodec::RowCodec(std::vector<FieldDef> fields)
    : fields_(std::make_shared<const std::vector<FieldDef>>(std::move(fields))) {
  // The fields live in the shared vector before the columns are built, because each Column keeps a
  // pointer to its FieldDef there.
  CheckNoNestedTables(*fields_);
  columns_ = ColumnsFor(*fields_);
}

std::size_t RowCodec::check(std::string_view bytes, std::size_t offset, bool& merged) const {
  ByteInput in(bytes, offset);
  const std::uint8_t status = in.u8("row status");
  const std::string_view marks = in.take(markBytes(), "row null bits");
  // A row counts as merged only with status 0 and bits that are all 00 or 01; any value that
  // decodes as null below also clears it.
  merged = status == 0 && AreMergedNullBits(marks, columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (NullBitsOf(marks, i) != kValueFollows) continue;
    try {
      // DecodeValue is called before `merged` is tested, so every value is checked even once the
      // row is known not to be merged.
      merged = DecodeValue(in, columns_[i], nullptr, nullptr) && merged;
    } catch (const CdsError& e) {
      // Rethrows with the field's name prefixed, so the message says which column's bytes were
      // bad.
      throw CdsError(DescribeField(*columns_[i].field) + ": " + e.what());
    }
  }
  return in.offset() - offset;
}

std::vector<Value> RowCodec::values(std::string_view row) const {
  std::vector<Value> values(columns_.size());
  ByteInput in(row, 1 + markBytes());
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (mark(row, i) == kValueFollows) DecodeValue(in, columns_[i], nullptr, &values[i]);
  return values;
}

std::size_t RowCodec::valueOffset(std::string_view row, std::size_t field) const {
  // The row was checked when it was read or encoded: its lengths are
  // trusted here, as this walk is what every value read costs.
  std::size_t at = 1 + markBytes();
  // Only present values take bytes. For example, take Integer, String(20) holding "abc", then
  // Float: the Float starts at 1 status + 1 mark byte + 4 + (1 prefix + 3) = 10.
  for (std::size_t i = 0; i < field; ++i) {
    if (mark(row, i) != kValueFollows) continue;
    const Column& c = columns_[i];
    if (c.layout == Layout::kText && c.varying) {
      std::uint64_t length = 0;
      // Copies the prefix's `c.size` bytes into the low bytes of a zeroed word, which gives the
      // little-endian length.
      std::memcpy(&length, row.data() + at, c.size);
      at += c.size + static_cast<std::size_t>(length);
    } else {
      at += c.size;
    }
  }
  return at;
}

Value RowCodec::value(std::string_view row, std::size_t field) const {
  Value value;
  // A null or "not changed" field gives a default Value.
  if (mark(row, field) != kValueFollows) return value;
  ByteInput in(row, valueOffset(row, field));
  DecodeValue(in, columns_[field], nullptr, &value);
  return value;
}

std::optional<std::string_view> RowCodec::textInPlace(std::string_view row, std::size_t field) const {
  const Column& c = columns_[field];
  if (mark(row, field) != kValueFollows || (c.layout != Layout::kText && c.layout != Layout::kRaw)) return std::nullopt;
  ByteInput in(row, valueOffset(row, field));
  std::size_t length = c.size;
  if (c.layout == Layout::kText && c.varying) length = static_cast<std::size_t>(in.uint(c.size, "length prefix"));
  std::string_view text = in.take(length, "value");
  // When there is no zero byte, find returns npos, and min keeps the whole text.
  if (c.cutAtZero) text = text.substr(0, std::min(text.size(), text.find('\0')));
  return text;
}

std::string RowCodec::encode(const std::vector<Value>& values) const {
  if (values.size() != columns_.size())
    throw CdsError(std::to_string(values.size()) + " values for " + std::to_string(columns_.size()) + " fields");
  // Values are written only for non-null entries, in field order, matching the null bits just
  // appended.
  std::string row(1, '\0');  // status: a current row
  row += NullBitsFor(values);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (!values[i].isNull()) EncodeValue(row, columns_[i], values[i]);
  return row;
}

}  // namespace tessaline::store
