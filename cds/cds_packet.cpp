#include "cds/cds_packet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>

#include "cds/value_arena.h"

namespace tessaline::store {

namespace {

static_assert(std::endian::native == std::endian::little, "integers are read in place");

constexpr std::uint32_t kMagic = 0xBDE01996;
constexpr std::uint32_t kHeaderSize = 24;
constexpr std::uint32_t kFlagMetadata = 0x0001;
constexpr std::uint32_t kFlagRowOffset = 0x0002;
constexpr std::uint32_t kFlagXml = 0x8000;
constexpr std::size_t kBcdBytes = 18;
constexpr std::uint32_t kNotFetched = 0x80000000;

std::string Describe(const FieldDef& field) { return "field \"" + field.name + "\""; }

// Bounds-checked little-endian reading; every count and length is checked
// against the bytes that remain before anything is allocated for it.
class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  void seek(std::size_t offset) { pos_ = offset; }

  void need(std::size_t n, const char* what) const {
    if (n > remaining())
      throw CdsError(std::string(what) + " at offset " + std::to_string(pos_) + " runs past the end of the file");
  }
  std::string_view take(std::size_t n, const char* what) {
    need(n, what);
    const std::string_view out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  // n is at most 8; the file's byte order is the machine's.
  std::uint64_t uint(std::size_t n, const char* what) {
    need(n, what);
    std::uint64_t value = 0;
    std::memcpy(&value, bytes_.data() + pos_, n);
    pos_ += n;
    return value;
  }
  std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(uint(1, what)); }
  std::uint16_t u16(const char* what) { return static_cast<std::uint16_t>(uint(2, what)); }
  std::uint32_t u32(const char* what) { return static_cast<std::uint32_t>(uint(4, what)); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void PutUint(std::string& out, std::uint64_t value, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The value bytes of a property, whose length follows from its type word.
std::string_view TakePropertyValue(Input& in, std::uint32_t typeWord) {
  const std::size_t size = typeWord & type_word::kSizeMask;
  if ((typeWord & type_word::kVarying) != 0) {
    if (size != 1 && size != 2 && size != 4)
      throw CdsError("property length prefix of " + std::to_string(size) + " bytes");
    const std::size_t start = in.offset();
    const std::size_t length = in.uint(size, "property length");
    in.take(length, "property value");
    const std::size_t end = in.offset();
    in.seek(start);
    return in.take(end - start, "property value");
  }
  if ((typeWord & type_word::kRepeated) != 0) {
    const std::size_t start = in.offset();
    const std::uint64_t count = in.u32("property element count");
    if (size == 0 || count > in.remaining() / size) in.need(in.remaining() + 1, "property array");
    in.take(static_cast<std::size_t>(count) * size, "property array");
    const std::size_t end = in.offset();
    in.seek(start);
    return in.take(end - start, "property array");
  }
  return in.take(size, "property value");
}

std::vector<Property> ReadProperties(Input& in, std::size_t count) {
  std::vector<Property> properties;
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
    if (p.name.empty() || p.name.size() > 255) throw CdsError("property name \"" + p.name + "\" is not 1 to 255 bytes");
    out.push_back(static_cast<char>(p.name.size()));
    out += p.name;
    PutUint(out, p.typeWord, 4);
    out += p.raw;
  }
}

// How one column's value is laid out in a row.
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

struct Column {
  Layout layout = Layout::kNone;
  std::size_t size = 0;  // value bytes, or the length prefix when varying
  bool varying = false;
  bool cutAtZero = false;  // ANSI strings end at their first zero byte
  const FieldDef* field = nullptr;
};

Column ColumnFor(const FieldDef& field) {
  Column c;
  c.field = &field;
  c.size = field.size();
  c.varying = field.varying();
  auto require = [&](bool ok) {
    if (!ok)
      throw CdsError(Describe(field) + " has an unusable type word 0x" + [&] {
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08X", field.typeWord);
        return std::string(buf);
      }());
  };
  if ((field.typeWord & type_word::kRepeated) != 0) require(false);
  switch (field.code()) {
    case TypeCode::kInteger:
    case TypeCode::kUnsigned:
      require(!c.varying && (c.size == 1 || c.size == 2 || c.size == 4 || c.size == 8));
      c.layout = field.code() == TypeCode::kInteger ? Layout::kInteger : Layout::kUnsigned;
      break;
    case TypeCode::kBoolean:
      require(!c.varying && (c.size == 1 || c.size == 2 || c.size == 4));
      c.layout = Layout::kBoolean;
      break;
    case TypeCode::kFloat:
      require(!c.varying && c.size == 8);
      c.layout = Layout::kFloat;
      break;
    case TypeCode::kBcd:
    case TypeCode::kFmtBcd:
      require(!c.varying);
      c.layout = Layout::kBcd;
      c.size = kBcdBytes;
      break;
    case TypeCode::kDate:
      require(!c.varying && c.size == 4);
      c.layout = Layout::kDate;
      break;
    case TypeCode::kTime:
      require(!c.varying && c.size == 4);
      c.layout = Layout::kTime;
      break;
    case TypeCode::kDateTime:
      require(!c.varying && c.size == 8);
      c.layout = Layout::kDateTime;
      break;
    case TypeCode::kSqlTimestamp:
      require(!c.varying && c.size == 16);
      c.layout = Layout::kSqlTimestamp;
      break;
    case TypeCode::kString:
      require(c.varying ? (c.size == 1 || c.size == 2 || c.size == 4) : c.size > 0);
      c.layout = Layout::kText;
      c.cutAtZero = true;
      break;
    case TypeCode::kWideString:
    case TypeCode::kBytes:
    case TypeCode::kBigDecimal:
      require(c.varying ? (c.size == 1 || c.size == 2 || c.size == 4) : c.size > 0);
      c.layout = Layout::kText;
      break;
    case TypeCode::kSingle:
      // The engine moves 8 bytes per value of this type; they are kept as is.
      require(!c.varying);
      c.layout = Layout::kRaw;
      c.size = 8;
      break;
    case TypeCode::kSqlTimestampOffset:
      require(!c.varying && c.size == 20);
      c.layout = Layout::kRaw;
      break;
    default:
      c.layout = Layout::kNone;  // structured: no rows are read for it
      break;
  }
  return c;
}

std::string DecodeBcd(std::string_view raw, const FieldDef& field) {
  const int digits = static_cast<unsigned char>(raw[0]);
  const int scale = raw[1] & 0x3F;
  if (digits > 32 || scale > digits) throw CdsError(Describe(field) + " holds a malformed decimal");
  std::string text;
  for (int i = 0; i < digits; ++i) {
    const auto byte = static_cast<unsigned char>(raw[2 + i / 2]);
    const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    if (nibble > 9) throw CdsError(Describe(field) + " holds a malformed decimal");
    if (i == digits - scale) text += text.empty() ? "0." : ".";
    text.push_back(static_cast<char>('0' + nibble));
  }
  // Drop leading zeros of the integer part, keep one before the point.
  std::size_t lead = 0;
  while (lead + 1 < text.size() && text[lead] == '0' && text[lead + 1] != '.') ++lead;
  text.erase(0, lead);
  if (text.empty()) text = "0";
  if ((raw[1] & 0x80) != 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

void EncodeBcd(std::string& out, std::string_view text, const FieldDef& field) {
  bool negative = false;
  std::string digits;
  int scale = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (i == 0 && ch == '-') {
      negative = true;
    } else if (ch == '.' && scale < 0) {
      scale = 0;
    } else if (ch >= '0' && ch <= '9') {
      digits.push_back(ch);
      if (scale >= 0) ++scale;
    } else {
      throw CdsError(Describe(field) + ": \"" + std::string(text) + "\" is not a decimal number");
    }
  }
  if (scale < 0) scale = 0;
  while (digits.size() > static_cast<std::size_t>(scale) + 1 && digits.front() == '0') digits.erase(0, 1);
  if (digits.empty() || digits.size() > 32 || scale > 63)
    throw CdsError(Describe(field) + ": \"" + std::string(text) + "\" does not fit a packed decimal");
  std::string block(kBcdBytes, '\0');
  block[0] = static_cast<char>(digits.size());
  block[1] = static_cast<char>((negative ? 0x80 : 0) | scale);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int nibble = digits[i] - '0';
    block[2 + i / 2] = static_cast<char>(block[2 + i / 2] | (i % 2 == 0 ? nibble << 4 : nibble));
  }
  out += block;
}

// Sets `into` (null before) to the value of column `c`; the bytes of long
// strings and decimals go into `arena`.
void DecodeValue(Input& in, const Column& c, ValueArena& arena, Value& into) {
  switch (c.layout) {
    case Layout::kInteger: {
      std::uint64_t bits = in.uint(c.size, "integer value");
      if (c.size < 8 && (bits >> (8 * c.size - 1)) != 0) bits |= ~std::uint64_t{0} << (8 * c.size);
      return arena.setInteger(into, static_cast<std::int64_t>(bits));
    }
    case Layout::kUnsigned:
      return arena.setInteger(into, static_cast<std::int64_t>(in.uint(c.size, "integer value")));
    case Layout::kBoolean:
      into = Value(in.uint(c.size, "boolean value") != 0);
      return;
    case Layout::kFloat:
      return arena.setNumber(into, std::bit_cast<double>(in.uint(8, "float value")));
    case Layout::kBcd: {
      const std::string_view raw = in.take(kBcdBytes, "decimal value");
      if ((raw[1] & 0x40) != 0) return;  // a "special" decimal: null
      return arena.setDecimal(into, DecodeBcd(raw, *c.field));
    }
    case Layout::kDate:
      into = Value(Date{static_cast<std::int32_t>(in.u32("date value"))});
      return;
    case Layout::kTime:
      into = Value(Time{static_cast<std::int32_t>(in.u32("time value"))});
      return;
    case Layout::kDateTime: {
      const double ms = std::bit_cast<double>(in.uint(8, "timestamp value"));
      if (!(std::fabs(ms) < 9.0e18)) throw CdsError(Describe(*c.field) + " holds an impossible timestamp");
      return arena.setMoment(into, std::llround(ms));
    }
    case Layout::kSqlTimestamp: {
      const auto year = static_cast<std::int16_t>(in.u16("timestamp value"));
      const int month = in.u16("timestamp value"), day = in.u16("timestamp value");
      const int hour = in.u16("timestamp value"), minute = in.u16("timestamp value");
      const int second = in.u16("timestamp value");
      const std::uint32_t fraction = in.u32("timestamp value");
      if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
          fraction > 999)
        throw CdsError(Describe(*c.field) + " holds an impossible timestamp");
      const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + std::int64_t{fraction};
      return arena.setMoment(into, DateFromYmd(year, month, day).day * kMsPerDay + ms);
    }
    case Layout::kText: {
      std::size_t length = c.size;
      if (c.varying) {
        const std::uint64_t prefix = in.uint(c.size, "length prefix");
        if (c.size == 4 && (prefix & kNotFetched) != 0) return;
        length = static_cast<std::size_t>(prefix);
      }
      std::string_view raw = in.take(length, "value");
      if (c.cutAtZero) {
        if (const void* zero = std::memchr(raw.data(), '\0', raw.size()))
          raw = raw.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - raw.data()));
      }
      return arena.setText(into, raw);
    }
    case Layout::kRaw:
      return arena.setText(into, in.take(c.size, "value"));
    case Layout::kNone:
      break;
  }
  throw CdsError(Describe(*c.field) + ": rows of structured fields are not supported");
}

void EncodeValue(std::string& out, const Column& c, const Value& v) {
  auto wrong = [&]() { return CdsError(Describe(*c.field) + " cannot hold the value given"); };
  switch (c.layout) {
    case Layout::kInteger:
    case Layout::kUnsigned:
      if (!v.holds<std::int64_t>()) throw wrong();
      PutUint(out, static_cast<std::uint64_t>(v.get<std::int64_t>()), c.size);
      return;
    case Layout::kBoolean:
      if (!v.holds<bool>()) throw wrong();
      PutUint(out, v.get<bool>() ? 1 : 0, c.size);
      return;
    case Layout::kFloat:
      if (!v.holds<double>()) throw wrong();
      PutUint(out, std::bit_cast<std::uint64_t>(v.get<double>()), 8);
      return;
    case Layout::kBcd:
      if (!v.holds<Decimal>()) throw wrong();
      EncodeBcd(out, v.decimalText(), *c.field);
      return;
    case Layout::kDate:
      if (!v.holds<Date>()) throw wrong();
      PutUint(out, static_cast<std::uint32_t>(v.get<Date>().day), 4);
      return;
    case Layout::kTime:
      if (!v.holds<Time>()) throw wrong();
      PutUint(out, static_cast<std::uint32_t>(v.get<Time>().ms), 4);
      return;
    case Layout::kDateTime:
      if (!v.holds<DateTime>()) throw wrong();
      PutUint(out, std::bit_cast<std::uint64_t>(static_cast<double>(v.get<DateTime>().ms)), 8);
      return;
    case Layout::kSqlTimestamp: {
      if (!v.holds<DateTime>()) throw wrong();
      const std::int64_t ms = v.get<DateTime>().ms;
      const std::int64_t day = ms / kMsPerDay, inDay = ms % kMsPerDay;
      if (ms < kMsPerDay) throw wrong();
      const YearMonthDay ymd = YmdOfDate(Date{static_cast<std::int32_t>(day)});
      for (const std::int64_t part : {std::int64_t{ymd.year}, std::int64_t{ymd.month}, std::int64_t{ymd.day},
                                      inDay / 3'600'000, inDay / 60'000 % 60, inDay / 1000 % 60})
        PutUint(out, static_cast<std::uint64_t>(part), 2);
      PutUint(out, static_cast<std::uint64_t>(inDay % 1000), 4);
      return;
    }
    case Layout::kText: {
      if (!v.holds<std::string>()) throw wrong();
      std::string_view bytes = v.bytes();
      // A saved client data set cannot hold a zero-length string: an empty,
      // non-null string is one zero byte.
      static constexpr char kZero[1] = {'\0'};
      if (c.cutAtZero && bytes.empty()) bytes = std::string_view(kZero, 1);
      if (c.varying) {
        const std::uint64_t limit = c.size >= 4 ? 0x7FFFFFFF : (std::uint64_t{1} << (8 * c.size)) - 1;
        if (bytes.size() > limit)
          throw CdsError(Describe(*c.field) + ": " + std::to_string(bytes.size()) +
                         " bytes do not fit its length prefix");
        PutUint(out, bytes.size(), c.size);
        out += bytes;
      } else {
        if (bytes.size() > c.size) throw CdsError(Describe(*c.field) + ": value longer than the field");
        out += bytes;
        out.append(c.size - bytes.size(), '\0');
      }
      return;
    }
    case Layout::kRaw:
      if (!v.holds<std::string>() || v.bytes().size() != c.size) throw wrong();
      out += v.bytes();
      return;
    case Layout::kNone:
      break;
  }
  throw CdsError(Describe(*c.field) + ": rows of structured fields are not supported");
}

std::vector<Column> ColumnsFor(const std::vector<FieldDef>& fields) {
  std::vector<Column> columns;
  columns.reserve(fields.size());
  for (const FieldDef& field : fields) columns.push_back(ColumnFor(field));
  return columns;
}

void CheckNoNestedTables(const std::vector<FieldDef>& fields) {
  for (const FieldDef& field : fields)
    if (field.code() == TypeCode::kNestedTable)
      throw CdsError(Describe(field) + " is a nested table, which is not supported");
}

}  // namespace

std::uint16_t PacketVersionFor(const std::vector<FieldDef>& fields) {
  for (const FieldDef& field : fields)
    if (static_cast<int>(field.code()) > 11) return 2;
  return 1;
}

CdsPacket DecodeCdsPacket(std::string_view bytes) {
  Input in(bytes);
  if (bytes.size() < kHeaderSize || in.u32("magic") != kMagic)
    throw CdsError("not a table file (no data-packet header)");
  CdsPacket packet;
  packet.majorVersion = in.u16("version");
  packet.minorVersion = in.u16("version");
  if (packet.majorVersion < 1 || packet.majorVersion > 3 || packet.minorVersion > 3)
    throw CdsError("unsupported packet version " + std::to_string(packet.majorVersion) + "." +
                   std::to_string(packet.minorVersion));
  const std::uint32_t headerSize = in.u32("header size");
  const std::uint16_t fieldCount = in.u16("field count");
  const std::uint32_t rowCount = in.u32("row count");
  const std::uint32_t flags = in.u32("flags");
  const std::uint16_t rowOffset = in.u16("row offset");
  if ((flags & kFlagXml) != 0) throw CdsError("XML data packets are not supported");
  if ((flags & kFlagMetadata) == 0) throw CdsError("the packet has no field list");
  if (headerSize < kHeaderSize || headerSize > bytes.size())
    throw CdsError("bad header size " + std::to_string(headerSize));
  in.seek(headerSize);

  packet.fields.reserve(std::min<std::size_t>(fieldCount, in.remaining() / 9));
  for (std::size_t i = 0; i < fieldCount; ++i) {
    FieldDef field;
    const std::uint8_t nameLength = in.u8("field name length");
    if (nameLength == 0) throw CdsError("field " + std::to_string(i + 1) + " has an empty name");
    field.name = std::string(in.take(nameLength, "field name"));
    field.typeWord = in.u32("field type word");
    field.attributes = in.u16("field attributes");
    field.properties = ReadProperties(in, in.u16("field property count"));
    packet.fields.push_back(std::move(field));
  }
  CheckNoNestedTables(packet.fields);
  packet.properties = ReadProperties(in, in.u16("packet property count"));
  if ((flags & kFlagRowOffset) != 0 && in.offset() != rowOffset)
    throw CdsError("the field list ends at offset " + std::to_string(in.offset()) + ", the header says rows start at " +
                   std::to_string(rowOffset));

  const std::vector<Column> columns = ColumnsFor(packet.fields);
  const std::size_t markBytes = (columns.size() + 3) / 4;
  auto arena = std::make_shared<ValueArena>();
  packet.rows.reserve(std::min<std::size_t>(rowCount, in.remaining() / (1 + markBytes)));
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    CdsRow& row = packet.rows.emplace_back();
    row.status = in.u8("row status");
    const std::string_view marks = in.take(markBytes, "row null bits");
    row.values.resize(columns.size());
    bool plain = true;
    bool nullPresent = false;  // a "special" decimal: value bytes present, yet null
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int pair = (static_cast<unsigned char>(marks[i / 4]) >> ((i % 4) * 2)) & 3;
      if (pair != 0) {
        if (pair != 1) plain = false;
        continue;
      }
      try {
        DecodeValue(in, columns[i], *arena, row.values[i]);
      } catch (const CdsError& e) {
        throw CdsError("row " + std::to_string(r + 1) + ", " + Describe(*columns[i].field) + ": " + e.what());
      }
      nullPresent = nullPresent || (columns[i].layout == Layout::kBcd && row.values[i].isNull());
    }
    // Keep the stored bits where deriving them would not give them back.
    bool keepMarks = !plain || row.status != 0 || nullPresent;
    for (std::size_t i = columns.size(); !keepMarks && i < markBytes * 4; ++i)
      keepMarks = ((static_cast<unsigned char>(marks[i / 4]) >> ((i % 4) * 2)) & 3) != 0;
    if (keepMarks) row.marks = std::string(marks);
  }
  packet.arena = std::move(arena);
  if (in.remaining() != 0) throw CdsError(std::to_string(in.remaining()) + " bytes follow the last row");
  return packet;
}

namespace {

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
  if (fields.size() > 0xFFFF) throw CdsError("too many fields");
  if (rowCount > 0xFFFFFFFFu) throw CdsError("too many rows");
  std::string out;
  out.reserve(sizeHint);  // one buffer instead of a chain of ever larger copies
  PutUint(out, kMagic, 4);
  PutUint(out, majorVersion, 2);
  PutUint(out, minorVersion, 2);
  PutUint(out, kHeaderSize, 4);
  PutUint(out, fields.size(), 2);
  PutUint(out, rowCount, 4);
  const std::size_t flagsAt = out.size();
  PutUint(out, 0, 6);  // flags and row offset, filled in below
  for (const FieldDef& field : fields) {
    if (field.name.empty() || field.name.size() > 255)
      throw CdsError("field name \"" + field.name + "\" is not 1 to 255 bytes");
    out.push_back(static_cast<char>(field.name.size()));
    out += field.name;
    PutUint(out, field.typeWord, 4);
    PutUint(out, field.attributes, 2);
    if (field.properties.size() > 0xFFFF) throw CdsError(Describe(field) + " has too many properties");
    PutUint(out, field.properties.size(), 2);
    WriteProperties(out, field.properties);
  }
  if (properties.size() > 0xFFFF) throw CdsError("too many packet properties");
  PutUint(out, properties.size(), 2);
  WriteProperties(out, properties);
  const std::size_t rowOffset = out.size();
  const bool offsetFits = rowOffset <= 0xFFFF;
  std::uint32_t flags = kFlagMetadata | (offsetFits ? kFlagRowOffset : 0);
  for (int i = 0; i < 4; ++i) out[flagsAt + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
  out[flagsAt + 4] = static_cast<char>(offsetFits ? rowOffset & 0xFF : 0);
  out[flagsAt + 5] = static_cast<char>(offsetFits ? rowOffset >> 8 : 0);

  CheckNoNestedTables(fields);
  const std::vector<Column> columns = ColumnsFor(fields);
  const std::size_t markBytes = (columns.size() + 3) / 4;
  std::string marks;
  for (std::size_t r = 0; r < rowCount; ++r) {
    const RowView row = rowAt(r);
    const std::vector<Value>& values = *row.values;
    if (values.size() != columns.size())
      throw CdsError("row " + std::to_string(r + 1) + " has " + std::to_string(values.size()) + " values for " +
                     std::to_string(columns.size()) + " fields");
    out.push_back(static_cast<char>(row.status));
    if (!row.marks.empty()) {
      if (row.marks.size() != markBytes) throw CdsError("row " + std::to_string(r + 1) + " has malformed null bits");
      marks = row.marks;
    } else {
      marks.assign(markBytes, '\0');
      for (std::size_t i = 0; i < columns.size(); ++i)
        if (values[i].isNull()) marks[i / 4] = static_cast<char>(marks[i / 4] | (1 << ((i % 4) * 2)));
    }
    out += marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int pair = (static_cast<unsigned char>(marks[i / 4]) >> ((i % 4) * 2)) & 3;
      if (pair != 0) continue;
      if (values[i].isNull()) {
        // Only a "special" decimal is stored as bytes yet read as null.
        if (columns[i].layout != Layout::kBcd)
          throw CdsError("row " + std::to_string(r + 1) + ": null value marked present");
        std::string special(kBcdBytes, '\0');
        special[1] = 0x40;
        out += special;
        continue;
      }
      try {
        EncodeValue(out, columns[i], values[i]);
      } catch (const CdsError& e) {
        throw CdsError("row " + std::to_string(r + 1) + ", " + e.what());
      }
    }
  }
  return out;
}

}  // namespace

std::string EncodeCdsPacket(const CdsPacket& packet) {
  return Encode(packet.majorVersion, packet.minorVersion, packet.fields, packet.properties, packet.rows.size(),
                [&packet](std::size_t r) {
                  const CdsRow& row = packet.rows[r];
                  return RowView{row.status, row.marks, &row.values};
                });
}

std::string EncodeMergedRows(std::uint16_t majorVersion, const std::vector<FieldDef>& fields,
                             const std::vector<Property>& properties, std::span<const std::vector<Value>* const> rows,
                             std::size_t sizeHint) {
  return Encode(
      majorVersion, 0, fields, properties, rows.size(),
      [&rows](std::size_t r) {
        return RowView{0, {}, rows[r]};
      },
      sizeHint);
}

void MergeChangeLog(CdsPacket& packet) {
  const auto logAt = std::find_if(packet.properties.begin(), packet.properties.end(),
                                  [](const Property& p) { return p.name == "CHANGE_LOG"; });
  const std::size_t rowCount = packet.rows.size();
  std::vector<std::size_t> origin(rowCount);
  std::iota(origin.begin(), origin.end(), std::size_t{0});
  if (logAt != packet.properties.end()) {
    const Property& log = *logAt;
    if (log.typeWord != (type_word::Make(TypeCode::kUnsigned, 4) | type_word::kRepeated) || log.raw.size() < 4)
      throw CdsError("the change log has an unexpected type");
    Input in(log.raw);
    const std::uint32_t count = in.u32("change log");
    if (count % 3 != 0) throw CdsError("the change log does not hold whole entries");
    for (std::uint32_t e = 0; e < count / 3; ++e) {
      const std::uint32_t record = in.u32("change log"), previous = in.u32("change log"), action = in.u32("change log");
      if (record == 0 || record > rowCount || previous > rowCount)
        throw CdsError("the change log names row " +
                       std::to_string(record == 0 || record > rowCount ? record : previous) + " of " +
                       std::to_string(rowCount));
      if ((action & row_status::kModified) == 0 || previous == 0) continue;
      // A later version inherits the columns it marks "not changed".
      CdsRow& row = packet.rows[record - 1];
      const CdsRow& older = packet.rows[previous - 1];
      for (std::size_t i = 0; i < row.values.size() && !row.marks.empty(); ++i)
        if (((static_cast<unsigned char>(row.marks[i / 4]) >> ((i % 4) * 2)) & 3) == 2) row.values[i] = older.values[i];
      origin[record - 1] = origin[previous - 1];
    }
    packet.properties.erase(logAt);
  }
  std::vector<std::size_t> order;
  for (std::size_t r = 0; r < rowCount; ++r)
    if ((packet.rows[r].status & row_status::kHidden) == 0) order.push_back(r);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return origin[a] < origin[b]; });
  std::vector<CdsRow> current;
  current.reserve(order.size());
  for (const std::size_t r : order) {
    CdsRow row = std::move(packet.rows[r]);
    row.status = 0;
    row.marks.clear();
    current.push_back(std::move(row));
  }
  packet.rows = std::move(current);
}

}  // namespace tessaline::store
