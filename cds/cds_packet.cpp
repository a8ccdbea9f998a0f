/*
 * Decodes the table-file data packet into a CdsPacket and encodes it back. DecodeCdsPacketHead
 * validates the header, reads the field descriptors and properties, and reports where the rows
 * start. DecodeCdsPacket continues from there, reading each row's status byte, null bits and
 * values through the column codec into one shared ValueArena. The Encode template writes the head
 * with AppendPacketHead and then rows fetched through a RowView callback, so EncodeCdsPacket and
 * EncodeMergedRows share one writer without copying rows. MergeChangeLog reduces a packet holding
 * several row versions to the current rows.
 */
#include "cds/cds_packet.h"

#include <algorithm>
#include <numeric>

#include "cds/byte_input.h"
#include "cds/column_codec.h"
#include "cds/null_bits.h"
#include "cds/value_arena.h"

namespace tessaline::store {

namespace {

// Read and written as a little-endian u32 at offset 0.
constexpr std::uint32_t kMagic = 0xBDE01996;
constexpr std::uint32_t kHeaderSize = 24;
// Bits of the header's u32 flags. kFlagRowOffset says the u16 after the flags holds the first
// row's offset.
constexpr std::uint32_t kFlagMetadata = 0x0001;
constexpr std::uint32_t kFlagRowOffset = 0x0002;
constexpr std::uint32_t kFlagXml = 0x8000;

// The value bytes of a property, whose length follows from its type word.
std::string_view TakePropertyValue(ByteInput& in, std::uint32_t typeWord) {
  // For a varying type, the size bits give the width of the length prefix: 1, 2 or 4 bytes.
  const std::size_t size = typeWord & type_word::kSizeMask;
  if ((typeWord & type_word::kVarying) != 0) {
    if (size != 1 && size != 2 && size != 4)
      throw CdsError("property length prefix of " + std::to_string(size) + " bytes");
    const std::size_t start = in.offset();
    const std::size_t length = in.uint(size, "property length");
    in.take(length, "property value");
    const std::size_t end = in.offset();
    // Seeking back and taking again returns prefix and value as one view. That way raw keeps its
    // prefix, and WriteProperties can write raw back unchanged.
    in.seek(start);
    return in.take(end - start, "property value");
  }
  if ((typeWord & type_word::kRepeated) != 0) {
    const std::size_t start = in.offset();
    const std::uint64_t count = in.u32("property element count");
    // With a zero size or a count too large for the bytes left, asking for one byte more than
    // remains makes ByteInput report short input. This also keeps count * size from overflowing.
    // For example, size 4 with count 3 takes 12 bytes, and raw is 16 bytes including the count.
    if (size == 0 || count > in.remaining() / size) in.need(in.remaining() + 1, "property array");
    in.take(static_cast<std::size_t>(count) * size, "property array");
    const std::size_t end = in.offset();
    in.seek(start);
    return in.take(end - start, "property array");
  }
  return in.take(size, "property value");
}

std::vector<Property> ReadProperties(ByteInput& in, std::size_t count) {
  std::vector<Property> properties;
  // Capped by the bytes left, so a corrupt count cannot reserve a huge vector.
  properties.reserve(std::min<std::size_t>(count, in.remaining() / 6));
  for (std::size_t i = 0; i < count; ++i) {
    Property p;
    p.name = std::string(in.take(in.u8("property name length"), "property name"));
    p.typeWord = in.u32("property type word");
    p.raw = std::string(TakePropertyValue(in, p.typeWord));
    properties.push_back(std::move(p));
  }
  return properties;
}

void WriteProperties(std::string& out, const std::vector<Property>& properties) {
  for (const Property& p : properties) {
    // The name length is stored in a single byte.
    if (p.name.empty() || p.name.size() > 255) throw CdsError("property name \"" + p.name + "\" is not 1 to 255 bytes");
    out.push_back(static_cast<char>(p.name.size()));
    out += p.name;
    PutUint(out, p.typeWord, 4);
    // raw is written as is, so it must already carry its length prefix or element count, as
    // TakePropertyValue returns it.
    out += p.raw;
  }
}

}  // namespace

// The first field whose numeric type code exceeds 11 decides.
std::uint16_t PacketVersionFor(const std::vector<FieldDef>& fields) {
  for (const FieldDef& field : fields)
    if (static_cast<int>(field.code()) > 11) return 2;
  return 1;
}

CdsPacketHead DecodeCdsPacketHead(std::string_view bytes) {
  ByteInput in(bytes);
  // The size test comes first, so the magic is never read from input shorter than the fixed
  // 24-byte header.
  if (bytes.size() < kHeaderSize || in.u32("magic") != kMagic)
    throw CdsError("not a table file (no data-packet header)");
  CdsPacketHead head;
  head.majorVersion = in.u16("version");
  head.minorVersion = in.u16("version");
  // Accepts major versions 1 to 3 and minor versions 0 to 3.
  if (head.majorVersion < 1 || head.majorVersion > 3 || head.minorVersion > 3)
    throw CdsError("unsupported packet version " + std::to_string(head.majorVersion) + "." +
                   std::to_string(head.minorVersion));
  const std::uint32_t headerSize = in.u32("header size");
  const std::uint16_t fieldCount = in.u16("field count");
  head.rowCount = in.u32("row count");
  const std::uint32_t flags = in.u32("flags");
  const std::uint16_t rowOffset = in.u16("row offset");
  if ((flags & kFlagXml) != 0) throw CdsError("XML data packets are not supported");
  if ((flags & kFlagMetadata) == 0) throw CdsError("the packet has no field list");
  // A header size above 24 is accepted, and the seek skips the extra header bytes.
  if (headerSize < kHeaderSize || headerSize > bytes.size())
    throw CdsError("bad header size " + std::to_string(headerSize));
  in.seek(headerSize);

  // Capped by the bytes left, like the property reservation.
  head.fields.reserve(std::min<std::size_t>(fieldCount, in.remaining() / 9));
  for (std::size_t i = 0; i < fieldCount; ++i) {
    FieldDef field;
    const std::uint8_t nameLength = in.u8("field name length");
    if (nameLength == 0) throw CdsError("field " + std::to_string(i + 1) + " has an empty name");
    field.name = std::string(in.take(nameLength, "field name"));
    field.typeWord = in.u32("field type word");
    field.attributes = in.u16("field attributes");
    field.properties = ReadProperties(in, in.u16("field property count"));
    head.fields.push_back(std::move(field));
  }
  // Nested tables are rejected here, before any packet property or row is read.
  CheckNoNestedTables(head.fields);
  head.properties = ReadProperties(in, in.u16("packet property count"));
  // The offset is checked only when its flag is set, because AppendPacketHead clears the flag when
  // the offset does not fit 16 bits.
  if ((flags & kFlagRowOffset) != 0 && in.offset() != rowOffset)
    throw CdsError("the field list ends at offset " + std::to_string(in.offset()) + ", the header says rows start at " +
                   std::to_string(rowOffset));
  head.rowsAt = in.offset();
  return head;
}

CdsPacket DecodeCdsPacket(std::string_view bytes) {
  CdsPacketHead head = DecodeCdsPacketHead(bytes);
  CdsPacket packet;
  packet.majorVersion = head.majorVersion;
  packet.minorVersion = head.minorVersion;
  packet.fields = std::move(head.fields);
  packet.properties = std::move(head.properties);
  const std::uint32_t rowCount = head.rowCount;
  // Row reading resumes exactly where the head ended.
  ByteInput in(bytes, head.rowsAt);

  const std::vector<Column> columns = ColumnsFor(packet.fields);
  const std::size_t markBytes = NullBitBytes(columns.size());
  // One arena holds the long strings of every row. It is attached to the packet only after every
  // row has decoded.
  auto arena = std::make_shared<ValueArena>();
  // Each row needs at least its status byte and null bits, which caps the reservation for a
  // corrupt row count.
  packet.rows.reserve(std::min<std::size_t>(rowCount, in.remaining() / (1 + markBytes)));
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    CdsRow& row = packet.rows.emplace_back();
    row.status = in.u8("row status");
    const std::string_view marks = in.take(markBytes, "row null bits");
    row.values.resize(columns.size());
    bool nullPresent = false;  // a "special" decimal: value bytes present, yet null
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Columns whose bits say null or not changed have no bytes in the row and keep the Value
      // made by resize.
      if (NullBitsOf(marks, i) != kValueFollows) continue;
      bool present = true;
      try {
        // DecodeValue returns false for a value that has bytes yet reads as null.
        present = DecodeValue(in, columns[i], arena.get(), &row.values[i]);
      } catch (const CdsError& e) {
        // Codec errors get the 1-based row number and the field name.
        throw CdsError("row " + std::to_string(r + 1) + ", " + DescribeField(*columns[i].field) + ": " + e.what());
      }
      nullPresent = nullPresent || (columns[i].layout == Layout::kBcd && !present);
    }
    // Keep the stored bits where deriving them would not give them back.
    if (row.status != 0 || nullPresent || !AreMergedNullBits(marks, columns.size())) row.marks = std::string(marks);
  }
  packet.arena = std::move(arena);
  // Bytes left over after the last row fail the whole decode.
  if (in.remaining() != 0) throw CdsError(std::to_string(in.remaining()) + " bytes follow the last row");
  return packet;
}

namespace {

// The header, field list and packet properties of a packet of `rowCount` rows.
void AppendPacketHead(std::string& out, std::uint16_t majorVersion, std::uint16_t minorVersion,
                      const std::vector<FieldDef>& fields, const std::vector<Property>& properties,
                      std::size_t rowCount) {
  // The counts must fit their u16 and u32 header slots.
  if (fields.size() > 0xFFFF) throw CdsError("too many fields");
  if (rowCount > 0xFFFFFFFFu) throw CdsError("too many rows");
  PutUint(out, kMagic, 4);
  PutUint(out, majorVersion, 2);
  PutUint(out, minorVersion, 2);
  PutUint(out, kHeaderSize, 4);
  PutUint(out, fields.size(), 2);
  PutUint(out, rowCount, 4);
  // The flags and row offset are known only after the field list is written, so six zero bytes
  // hold their place.
  const std::size_t flagsAt = out.size();
  PutUint(out, 0, 6);  // flags and row offset, filled in below
  for (const FieldDef& field : fields) {
    if (field.name.empty() || field.name.size() > 255)
      throw CdsError("field name \"" + field.name + "\" is not 1 to 255 bytes");
    out.push_back(static_cast<char>(field.name.size()));
    out += field.name;
    PutUint(out, field.typeWord, 4);
    PutUint(out, field.attributes, 2);
    if (field.properties.size() > 0xFFFF) throw CdsError(DescribeField(field) + " has too many properties");
    PutUint(out, field.properties.size(), 2);
    WriteProperties(out, field.properties);
  }
  if (properties.size() > 0xFFFF) throw CdsError("too many packet properties");
  PutUint(out, properties.size(), 2);
  WriteProperties(out, properties);
  const std::size_t rowOffset = out.size();
  const bool offsetFits = rowOffset <= 0xFFFF;
  std::uint32_t flags = kFlagMetadata | (offsetFits ? kFlagRowOffset : 0);
  // Written little-endian by hand into the held place. When the field list ends beyond 0xFFFF, for
  // instance at 70000, the row-offset flag is left clear and the offset is written as 0.
  for (int i = 0; i < 4; ++i) out[flagsAt + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
  out[flagsAt + 4] = static_cast<char>(offsetFits ? rowOffset & 0xFF : 0);
  out[flagsAt + 5] = static_cast<char>(offsetFits ? rowOffset >> 8 : 0);
}

// One row as the encoder reads it, wherever the row is held.
struct RowView {
  std::uint8_t status = 0;
  std::string_view marks;  // empty: derived from the values
  const std::vector<Value>* values = nullptr;
};

template <class RowAt>
std::string Encode(std::uint16_t majorVersion, std::uint16_t minorVersion, const std::vector<FieldDef>& fields,
                   const std::vector<Property>& properties, std::size_t rowCount, RowAt rowAt,
                   std::size_t sizeHint = 0) {
  std::string out;
  out.reserve(sizeHint);  // one buffer instead of a chain of ever larger copies
  AppendPacketHead(out, majorVersion, minorVersion, fields, properties, rowCount);
  // Runs after the head is written but before any row, so a nested table fails before rows are
  // encoded.
  CheckNoNestedTables(fields);
  const std::vector<Column> columns = ColumnsFor(fields);
  const std::size_t markBytes = NullBitBytes(columns.size());
  std::string marks;
  for (std::size_t r = 0; r < rowCount; ++r) {
    // rowAt must return a non-null values pointer for each r below rowCount.
    const RowView row = rowAt(r);
    const std::vector<Value>& values = *row.values;
    if (values.size() != columns.size())
      throw CdsError("row " + std::to_string(r + 1) + " has " + std::to_string(values.size()) + " values for " +
                     std::to_string(columns.size()) + " fields");
    out.push_back(static_cast<char>(row.status));
    // Stored marks must be exactly markBytes long. Without them, NullBitsFor derives the bits from
    // the values.
    if (!row.marks.empty()) {
      if (row.marks.size() != markBytes) throw CdsError("row " + std::to_string(r + 1) + " has malformed null bits");
      marks = row.marks;
    } else {
      marks = NullBitsFor(values);
    }
    out += marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (NullBitsOf(marks, i) != kValueFollows) continue;
      if (values[i].isNull()) {
        // Only a "special" decimal is stored as bytes yet read as null.
        if (columns[i].layout != Layout::kBcd)
          throw CdsError("row " + std::to_string(r + 1) + ": null value marked present");
        // A zero block with 0x40 in byte 1 is what DecodeValue reads as a null decimal, so such a
        // value survives a round trip.
        std::string special(kBcdBytes, '\0');
        special[1] = 0x40;
        out += special;
        continue;
      }
      try {
        EncodeValue(out, columns[i], values[i]);
      } catch (const CdsError& e) {
        // Codec errors get the 1-based row number.
        throw CdsError("row " + std::to_string(r + 1) + ", " + e.what());
      }
    }
  }
  return out;
}

}  // namespace

std::string EncodeCdsPacket(const CdsPacket& packet) {
  // Each row is written with its own status and stored marks.
  return Encode(packet.majorVersion, packet.minorVersion, packet.fields, packet.properties, packet.rows.size(),
                [&packet](std::size_t r) {
                  const CdsRow& row = packet.rows[r];
                  return RowView{row.status, row.marks, &row.values};
                });
}

std::string EncodeMergedRows(std::uint16_t majorVersion, const std::vector<FieldDef>& fields,
                             const std::vector<Property>& properties, std::span<const std::vector<Value>* const> rows,
                             std::size_t sizeHint) {
  // Writes minor version 0, status 0 and empty marks, so the null bits come from the values. Rows
  // are reached through their pointers and none is copied.
  return Encode(
      majorVersion, 0, fields, properties, rows.size(),
      [&rows](std::size_t r) {
        return RowView{0, {}, rows[r]};
      },
      sizeHint);
}

// Row bytes are appended unchecked. They must match the fields in count and layout, and no
// nested-table check runs on this path.
std::string EncodeRowBytes(std::uint16_t majorVersion, const std::vector<FieldDef>& fields,
                           const std::vector<Property>& properties, std::span<const std::string_view> rows,
                           std::size_t sizeHint) {
  std::string out;
  out.reserve(sizeHint);
  AppendPacketHead(out, majorVersion, 0, fields, properties, rows.size());
  for (const std::string_view row : rows) out += row;
  return out;
}

void MergeChangeLog(CdsPacket& packet) {
  // Located by name. When there is no log, hidden rows are still dropped below.
  const auto logAt = std::find_if(packet.properties.begin(), packet.properties.end(),
                                  [](const Property& p) { return p.name == "CHANGE_LOG"; });
  const std::size_t rowCount = packet.rows.size();
  // origin[r] is the row whose place r takes in the result; every row starts at its own place.
  std::vector<std::size_t> origin(rowCount);
  std::iota(origin.begin(), origin.end(), std::size_t{0});
  if (logAt != packet.properties.end()) {
    const Property& log = *logAt;
    // The log must be a repeated unsigned 4-byte property, whose raw starts with the u32 element
    // count.
    if (log.typeWord != (type_word::Make(TypeCode::kUnsigned, 4) | type_word::kRepeated) || log.raw.size() < 4)
      throw CdsError("the change log has an unexpected type");
    ByteInput in(log.raw);
    const std::uint32_t count = in.u32("change log");
    // Entries are u32 triples: record, previous version, action. Rows are numbered from 1, and a
    // previous of 0 means there is no earlier version.
    if (count % 3 != 0) throw CdsError("the change log does not hold whole entries");
    for (std::uint32_t e = 0; e < count / 3; ++e) {
      const std::uint32_t record = in.u32("change log"), previous = in.u32("change log"), action = in.u32("change log");
      if (record == 0 || record > rowCount || previous > rowCount)
        throw CdsError("the change log names row " +
                       std::to_string(record == 0 || record > rowCount ? record : previous) + " of " +
                       std::to_string(rowCount));
      // Only a modification with an earlier version merges anything; other entries just pass the
      // range check.
      if ((action & row_status::kModified) == 0 || previous == 0) continue;
      // A later version inherits the columns it marks "not changed".
      CdsRow& row = packet.rows[record - 1];
      const CdsRow& older = packet.rows[previous - 1];
      // A row without stored marks has no not-changed column, so it copies nothing.
      for (std::size_t i = 0; i < row.values.size() && !row.marks.empty(); ++i)
        if (NullBitsOf(row.marks, i) == kNotChanged) row.values[i] = older.values[i];
      // The record takes its previous version's place. Entries are applied in log order, so a
      // chain reaches its first version's place when the older links come first. For example, rows
      // 1, 2, 3 with entry (3, 1, modified) give origin[2] = 0, and row 3 then sorts ahead of row
      // 2.
      origin[record - 1] = origin[previous - 1];
    }
    packet.properties.erase(logAt);
  }
  std::vector<std::size_t> order;
  for (std::size_t r = 0; r < rowCount; ++r)
    if ((packet.rows[r].status & row_status::kHidden) == 0) order.push_back(r);
  // stable_sort keeps file order among rows sharing an origin.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return origin[a] < origin[b]; });
  std::vector<CdsRow> current;
  current.reserve(order.size());
  for (const std::size_t r : order) {
    CdsRow row = std::move(packet.rows[r]);
    // Status and marks are cleared, so an encoder derives the null bits from the merged values.
    row.status = 0;
    row.marks.clear();
    current.push_back(std::move(row));
  }
  packet.rows = std::move(current);
}

}  // namespace tessaline::store
