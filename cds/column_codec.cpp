/*
 * Describes how each field's values lie in a row and converts them both ways. ColumnFor checks a
 * field's type word and returns a Column with a layout, a byte size, whether a length prefix comes
 * first, and whether text stops at a zero byte. DecodeValue and EncodeValue both switch on that
 * layout. Decoded values go through ValueTarget: into the caller's arena when one is given, or
 * nowhere when no destination is given. Each Column points at its FieldDef, so the vector passed
 * to ColumnsFor must outlive the columns and not reallocate.
 */
#include "cds/column_codec.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cds/value_arena.h"

namespace tessaline::store {

namespace {
// In a 4-byte length prefix, this bit marks a value with no bytes, and DecodeValue returns false
// for it.
constexpr std::uint32_t kNotFetched = 0x80000000;
}  // namespace

std::string DescribeField(const FieldDef& field) { return "field \"" + field.name + "\""; }

Column ColumnFor(const FieldDef& field) {
  Column c;
  c.field = &field;
  c.size = field.size();
  c.varying = field.varying();
  // The error shows the type word as 8 uppercase hex digits.
  auto require = [&](bool ok) {
    if (!ok)
      throw CdsError(DescribeField(field) + " has an unusable type word 0x" + [&] {
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08X", field.typeWord);
        return std::string(buf);
      }());
  };
  // A repeated type word is never valid for a field.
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
      // The field's own size is ignored; every decimal takes kBcdBytes.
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
      // A fixed string needs a positive size; a varying one needs a 1-, 2- or 4-byte prefix.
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
      // No error is raised here; DecodeValue and EncodeValue throw when a row reaches this layout.
      c.layout = Layout::kNone;  // structured: no rows are read for it
      break;
  }
  return c;
}

namespace {

// raw[0] is the digit count, the low six bits of raw[1] the scale, and its top bit the sign.
// Digits are packed two per byte from raw[2], high nibble first.
std::string DecodeBcd(std::string_view raw, const FieldDef& field) {
  const int digits = static_cast<unsigned char>(raw[0]);
  const int scale = raw[1] & 0x3F;
  if (digits > 32 || scale > digits) throw CdsError(DescribeField(field) + " holds a malformed decimal");
  std::string text;
  for (int i = 0; i < digits; ++i) {
    const auto byte = static_cast<unsigned char>(raw[2 + i / 2]);
    const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    if (nibble > 9) throw CdsError(DescribeField(field) + " holds a malformed decimal");
    // The point goes before digit index digits - scale. For example, 5 digits, scale 2 and nibbles
    // 0 1 2 3 4 give "012.34", then "12.34"; 2 digits, scale 2 and nibbles 0 5 give "0.05".
    if (i == digits - scale) text += text.empty() ? "0." : ".";
    text.push_back(static_cast<char>('0' + nibble));
  }
  // Drop leading zeros of the integer part, keep one before the point.
  std::size_t lead = 0;
  while (lead + 1 < text.size() && text[lead] == '0' && text[lead + 1] != '.') ++lead;
  text.erase(0, lead);
  if (text.empty()) text = "0";
  // The sign is added only when some digit is nonzero, so negative zero prints as "0".
  if ((raw[1] & 0x80) != 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

// Accepts an optional leading minus, at most one point, and digits. Anything else throws,
// including a second point or a plus sign.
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
      throw CdsError(DescribeField(field) + ": \"" + std::string(text) + "\" is not a decimal number");
    }
  }
  if (scale < 0) scale = 0;
  while (digits.size() > static_cast<std::size_t>(scale) + 1 && digits.front() == '0') digits.erase(0, 1);
  // A text with no digits, such as "-" or ".", is rejected. The scale must fit the six bits of
  // byte 1.
  if (digits.empty() || digits.size() > 32 || scale > 63)
    throw CdsError(DescribeField(field) + ": \"" + std::string(text) + "\" does not fit a packed decimal");
  std::string block(kBcdBytes, '\0');
  block[0] = static_cast<char>(digits.size());
  // For "-007.50", byte 0 is 3, byte 1 is 0x82, and the digit bytes are 0x75 0x00.
  block[1] = static_cast<char>((negative ? 0x80 : 0) | scale);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int nibble = digits[i] - '0';
    block[2 + i / 2] = static_cast<char>(block[2 + i / 2] | (i % 2 == 0 ? nibble << 4 : nibble));
  }
  out += block;
}

// Where DecodeValue puts a value: into `arena` when there is one, otherwise
// as a value with its own bytes; nowhere when `into` is null.
struct ValueTarget {
  ValueArena* arena = nullptr;
  Value* into = nullptr;

  void integer(std::int64_t v) const {
    if (into == nullptr) return;
    // With an arena, the value and its target are handed to the arena's setter instead of being
    // built in place.
    if (arena != nullptr) return arena->setInteger(*into, v);
    *into = Value(v);
  }
  void number(double v) const {
    if (into == nullptr) return;
    if (arena != nullptr) return arena->setNumber(*into, v);
    *into = Value(v);
  }
  void decimal(std::string_view text) const {
    if (into == nullptr) return;
    if (arena != nullptr) return arena->setDecimal(*into, text);
    *into = Value(Decimal{std::string(text)});
  }
  void moment(std::int64_t ms) const {
    if (into == nullptr) return;
    if (arena != nullptr) return arena->setMoment(*into, ms);
    *into = Value(DateTime{ms});
  }
  void text(std::string_view bytes) const {
    if (into == nullptr) return;
    if (arena != nullptr) return arena->setText(*into, bytes);
    *into = Value(bytes);
  }
  void plain(Value v) const {
    if (into != nullptr) *into = std::move(v);
  }
};

}  // namespace

bool DecodeValue(ByteInput& in, const Column& c, ValueArena* arena, Value* into) {
  // With a null `into`, the value's bytes are still consumed but stored nowhere.
  const ValueTarget target{arena, into};
  switch (c.layout) {
    case Layout::kInteger: {
      std::uint64_t bits = in.uint(c.size, "integer value");
      // Sign-extends narrow integers. For example, size 2 with bits 0xFFFE has its top bit set, so
      // every bit above 16 becomes one, giving -2.
      if (c.size < 8 && (bits >> (8 * c.size - 1)) != 0) bits |= ~std::uint64_t{0} << (8 * c.size);
      target.integer(static_cast<std::int64_t>(bits));
      return true;
    }
    case Layout::kUnsigned:
      // An 8-byte unsigned value above INT64_MAX is kept bit for bit in the int64.
      target.integer(static_cast<std::int64_t>(in.uint(c.size, "integer value")));
      return true;
    case Layout::kBoolean:
      target.plain(Value(in.uint(c.size, "boolean value") != 0));
      return true;
    case Layout::kFloat:
      target.number(std::bit_cast<double>(in.uint(8, "float value")));
      return true;
    case Layout::kBcd: {
      const std::string_view raw = in.take(kBcdBytes, "decimal value");
      // The null test happens before the digits are checked.
      if ((raw[1] & 0x40) != 0) return false;  // a "special" decimal: null
      target.decimal(DecodeBcd(raw, *c.field));
      return true;
    }
    case Layout::kDate:
      target.plain(Value(Date{static_cast<std::int32_t>(in.u32("date value"))}));
      return true;
    case Layout::kTime:
      target.plain(Value(Time{static_cast<std::int32_t>(in.u32("time value"))}));
      return true;
    case Layout::kDateTime: {
      const double ms = std::bit_cast<double>(in.uint(8, "timestamp value"));
      // The negated comparison also rejects NaN and infinities, which keeps llround within range.
      if (!(std::fabs(ms) < 9.0e18)) throw CdsError(DescribeField(*c.field) + " holds an impossible timestamp");
      target.moment(std::llround(ms));
      return true;
    }
    case Layout::kSqlTimestamp: {
      // Sixteen bytes: six u16 fields and a u32, with the year read as signed. The day is only
      // checked against 31, not against its month.
      const auto year = static_cast<std::int16_t>(in.u16("timestamp value"));
      const int month = in.u16("timestamp value"), day = in.u16("timestamp value");
      const int hour = in.u16("timestamp value"), minute = in.u16("timestamp value");
      const int second = in.u16("timestamp value");
      const std::uint32_t fraction = in.u32("timestamp value");
      if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
          fraction > 999)
        throw CdsError(DescribeField(*c.field) + " holds an impossible timestamp");
      // For example, 1:02:03 with fraction 4 gives 3,723,004 ms.
      const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + std::int64_t{fraction};
      target.moment(DateFromYmd(year, month, day).day * kMsPerDay + ms);
      return true;
    }
    case Layout::kText: {
      std::size_t length = c.size;
      if (c.varying) {
        const std::uint64_t prefix = in.uint(c.size, "length prefix");
        // A flagged prefix has no bytes after it, so nothing more is taken.
        if (c.size == 4 && (prefix & kNotFetched) != 0) return false;
        length = static_cast<std::size_t>(prefix);
      }
      std::string_view raw = in.take(length, "value");
      // Skipping needs only the bytes consumed.
      if (into == nullptr) return true;
      if (c.cutAtZero) {
        // Cutting at the first zero byte makes both fixed-width padding and the one-zero-byte
        // empty string decode as empty.
        if (const void* zero = std::memchr(raw.data(), '\0', raw.size()))
          raw = raw.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - raw.data()));
      }
      target.text(raw);
      return true;
    }
    case Layout::kRaw:
      target.text(in.take(c.size, "value"));
      return true;
    case Layout::kNone:
      break;
  }
  throw CdsError(DescribeField(*c.field) + ": rows of structured fields are not supported");
}

void EncodeValue(std::string& out, const Column& c, const Value& v) {
  auto wrong = [&]() { return CdsError(DescribeField(*c.field) + " cannot hold the value given"); };
  switch (c.layout) {
    case Layout::kInteger:
    case Layout::kUnsigned:
      if (!v.holds<std::int64_t>()) throw wrong();
      // Only the low c.size bytes are written; there is no range check.
      PutUint(out, static_cast<std::uint64_t>(v.get<std::int64_t>()), c.size);
      return;
    case Layout::kBoolean:
      if (!v.holds<bool>()) throw wrong();
      // true is written as 1, widened to the field's 1, 2 or 4 bytes.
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
      // For example, an inDay of 3,723,004 writes hour 1, minute 2, second 3 and fraction 4.
      const std::int64_t day = ms / kMsPerDay, inDay = ms % kMsPerDay;
      // Moments before the first whole day, including negative ones, are rejected.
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
        // The largest length per prefix width is 255 for 1 byte, 65535 for 2, and 0x7FFFFFFF for
        // 4, which keeps the kNotFetched bit clear.
        const std::uint64_t limit = c.size >= 4 ? 0x7FFFFFFF : (std::uint64_t{1} << (8 * c.size)) - 1;
        if (bytes.size() > limit)
          throw CdsError(DescribeField(*c.field) + ": " + std::to_string(bytes.size()) +
                         " bytes do not fit its length prefix");
        PutUint(out, bytes.size(), c.size);
        out += bytes;
      } else {
        if (bytes.size() > c.size) throw CdsError(DescribeField(*c.field) + ": value longer than the field");
        out += bytes;
        // A fixed field is padded with zero bytes up to its size.
        out.append(c.size - bytes.size(), '\0');
      }
      return;
    }
    case Layout::kRaw:
      // A raw value must be exactly the column's size.
      if (!v.holds<std::string>() || v.bytes().size() != c.size) throw wrong();
      out += v.bytes();
      return;
    case Layout::kNone:
      break;
  }
  throw CdsError(DescribeField(*c.field) + ": rows of structured fields are not supported");
}

std::vector<Column> ColumnsFor(const std::vector<FieldDef>& fields) {
  std::vector<Column> columns;
  columns.reserve(fields.size());
  // Each Column keeps a pointer into `fields`.
  for (const FieldDef& field : fields) columns.push_back(ColumnFor(field));
  return columns;
}

// Used by both the decoder and the encoder before any row is handled.
void CheckNoNestedTables(const std::vector<FieldDef>& fields) {
  for (const FieldDef& field : fields)
    if (field.code() == TypeCode::kNestedTable)
      throw CdsError(DescribeField(field) + " is a nested table, which is not supported");
}

}  // namespace tessaline::store
