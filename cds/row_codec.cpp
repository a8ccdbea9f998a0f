#include "cds/row_codec.h"

#include "cds/cds_packet.h"

namespace tessaline::store {

RowCodec::RowCodec(std::vector<FieldDef> fields)
    : fields_(std::make_shared<const std::vector<FieldDef>>(std::move(fields))) {
  CheckNoNestedTables(*fields_);
  columns_ = ColumnsFor(*fields_);
}

std::size_t RowCodec::check(std::string_view bytes, std::size_t offset, bool& merged) const {
  ByteInput in(bytes, offset);
  merged = in.u8("row status") == 0;
  const std::string_view marks = in.take(markBytes(), "row null bits");
  for (std::size_t i = 0; i < markBytes() * 4; ++i) {
    const int pair = (static_cast<unsigned char>(marks[i / 4]) >> ((i % 4) * 2)) & 3;
    if (i >= columns_.size()) {
      merged = merged && pair == 0;
      continue;
    }
    if (pair != 0) {
      merged = merged && pair == 1;
      continue;
    }
    try {
      merged = DecodeValue(in, columns_[i], nullptr, nullptr) && merged;
    } catch (const CdsError& e) {
      throw CdsError(DescribeField(*columns_[i].field) + ": " + e.what());
    }
  }
  return in.offset() - offset;
}

std::vector<Value> RowCodec::values(std::string_view row) const {
  std::vector<Value> values(columns_.size());
  ByteInput in(row, 1 + markBytes());
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (mark(row, i) == 0) DecodeValue(in, columns_[i], nullptr, &values[i]);
  return values;
}

Value RowCodec::value(std::string_view row, std::size_t field) const {
  Value value;
  if (mark(row, field) != 0) return value;
  ByteInput in(row, 1 + markBytes());
  for (std::size_t i = 0; i < field; ++i)
    if (mark(row, i) == 0) DecodeValue(in, columns_[i], nullptr, nullptr);
  DecodeValue(in, columns_[field], nullptr, &value);
  return value;
}

std::string RowCodec::encode(const std::vector<Value>& values) const {
  if (values.size() != columns_.size())
    throw CdsError(std::to_string(values.size()) + " values for " + std::to_string(columns_.size()) + " fields");
  std::string row(1 + markBytes(), '\0');
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (values[i].isNull()) {
      row[1 + i / 4] = static_cast<char>(row[1 + i / 4] | (1 << ((i % 4) * 2)));
      continue;
    }
    EncodeValue(row, columns_[i], values[i]);
  }
  return row;
}

}  // namespace tessaline::store
