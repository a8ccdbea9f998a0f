/*
 * Turns a decoded packet into text for inspection. DumpTsv writes a header of field names and then
 * one tab-separated line per row. DumpReadable lists the version and counts, then each field's
 * type word, attributes and properties, then the packet properties, and then every row as
 * name-value lines. Both read the packet's LCID property once and pass it to ValueDumpText.
 * ValueDumpText picks a text form by the value's kind and, for values held as bytes, by the
 * field's type: UTF-16LE text, windows-1252 or CP932 text, or hex. PropertyText shows property
 * values from their raw bytes, reading the same type-word layout the packet decoder uses.
 */
#include "cds/cds_dump.h"

#include <charconv>
#include <cstdio>

#include "cds/value_text.h"
#include "common/cp932_codec.h"

namespace tessaline::store {

namespace {

// Picks the UTF-8 byte count by the code point's range: 1 below 0x80, 2 below 0x800, 3 below
// 0x10000, otherwise 4. For example, U+20AC gives E2 82 AC, that is 0xE0|0x2, 0x80|0x02 and
// 0x80|0x2C.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Each byte is one character. Bytes 0x80..0x9F go through the table. Every other byte is taken as
// the code point of the same value, so 0xE9 becomes the two bytes C3 A9.
std::string Windows1252ToUtf8(std::string_view bytes) {
  // 0x80..0x9F differ from Latin-1; unassigned bytes become U+FFFD.
  static constexpr char16_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                         0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  // Only a lower bound, since every byte from 0x80 up grows to two or three UTF-8 bytes.
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t{b});
  }
  return out;
}

// Reads little-endian 16-bit units; a trailing odd byte is dropped.
std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    // A high surrogate followed by a low one makes one code point, and the low unit is then
    // skipped. For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A surrogate left unpaired, high or low, is written as U+FFFD instead of being encoded.
    AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : unit);
  }
  return out;
}

// std::to_chars without a precision writes the shortest text that parses back to the same double,
// so 0.1 prints as "0.1". The 64-byte buffer holds any double in that form.
std::string ShortestNumber(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// Lowercase, two digits per byte after "0x"; an empty input gives just "0x".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "0x";
  for (const char ch : bytes) {
    out.push_back(kDigits[static_cast<unsigned char>(ch) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(ch) & 0x0F]);
  }
  return out;
}

// Escaping the backslash as well as TAB, LF and CR keeps each value on one line and its tabs
// unambiguous, and lets a reader undo the escaping.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(ch);
    }
  }
  return out;
}

// A packet without an LCID property gets 0, which ValueDumpText decodes as CP932 text.
int LcidOf(const CdsPacket& packet) { return static_cast<int>(IntegerProperty(packet.properties, "LCID", 0)); }

// Codes without a case here print as "unknown".
const char* TypeName(TypeCode code) {
  switch (code) {
    case TypeCode::kInteger:
      return "integer";
    case TypeCode::kUnsigned:
      return "unsigned";
    case TypeCode::kBoolean:
      return "boolean";
    case TypeCode::kFloat:
      return "float";
    case TypeCode::kBcd:
      return "bcd";
    case TypeCode::kDate:
      return "date";
    case TypeCode::kTime:
      return "time";
    case TypeCode::kDateTime:
      return "timestamp";
    case TypeCode::kString:
      return "string";
    case TypeCode::kWideString:
      return "widestring";
    case TypeCode::kBytes:
      return "bytes";
    case TypeCode::kAdt:
      return "adt";
    case TypeCode::kArray:
      return "array";
    case TypeCode::kNestedTable:
      return "nested";
    case TypeCode::kReference:
      return "reference";
    case TypeCode::kBigDecimal:
      return "bigdecimal";
    case TypeCode::kSqlTimestamp:
      return "sqltimestamp";
    case TypeCode::kFmtBcd:
      return "fmtbcd";
    case TypeCode::kSingle:
      return "single";
    case TypeCode::kSqlTimestampOffset:
      return "sqltimestampoffset";
    default:
      return "unknown";
  }
}

// Appends rather than prefixing a temporary: GCC 12 at -O3 reports a false
// -Wrestrict overlap for `"literal" + std::string&&`.
std::string Quoted(const std::string& text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

// The type code sits in the type word's kCodeMask bits, shifted down by 16; the value size sits in
// the kSizeMask bits.
std::string PropertyText(const Property& p) {
  const auto code = static_cast<TypeCode>((p.typeWord & type_word::kCodeMask) >> 16);
  const std::size_t size = p.typeWord & type_word::kSizeMask;
  // A repeated integer property is an array: raw starts with a 4-byte element count, then holds
  // little-endian elements of `size` bytes each. The loop goes by raw's length, not by the count,
  // and drops a short tail. For example, size 2 with raw 03 00 00 00 01 00 02 00 03 00 prints "[1
  // 2 3]".
  if ((p.typeWord & type_word::kRepeated) != 0 && size > 0 && size <= 8 &&
      (code == TypeCode::kInteger || code == TypeCode::kUnsigned)) {
    std::string out = "[";
    for (std::size_t at = 4; at + size <= p.raw.size(); at += size) {
      std::uint64_t v = 0;
      for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{static_cast<unsigned char>(p.raw[at + i])} << (8 * i);
      if (at != 4) out += ' ';
      out += std::to_string(v);
    }
    return out + "]";
  }
  // A varying string is read through StringProperty, then escaped and quoted.
  if (code == TypeCode::kString && (p.typeWord & type_word::kVarying) != 0)
    return Quoted(Escape(StringProperty({p}, p.name)));
  // The code bits are rewritten to 0x10000 for an integer and to 0x20000 for unsigned and boolean,
  // keeping size and flags. This lets IntegerProperty read a boolean's raw bytes like a number.
  if ((code == TypeCode::kInteger || code == TypeCode::kUnsigned || code == TypeCode::kBoolean) &&
      (p.typeWord & type_word::kVarying) == 0)
    return std::to_string(IntegerProperty(
        {Property{p.name, (p.typeWord & ~type_word::kCodeMask) | (code == TypeCode::kInteger ? 0x10000u : 0x20000u),
                  p.raw}},
        p.name, 0));
  // Everything else shows as hex of raw, including varying integers and unknown types. For varying
  // and repeated types that hex includes the length prefix or element count.
  return Hex(p.raw);
}

std::string PropertiesText(const std::vector<Property>& properties) {
  std::string out;
  // Each property adds a leading space, so an empty list gives an empty string.
  for (const Property& p : properties) out += " " + p.name + "=" + PropertyText(p);
  return out;
}

}  // namespace

std::string ValueDumpText(const FieldDef& field, const Value& value, int lcid) {
  // Null is checked before the kind, whatever the field type, and prints as the two characters
  // backslash and N.
  if (value.isNull()) return "\\N";
  switch (value.kind()) {
    case Value::Kind::kInteger: {
      const std::int64_t i = value.get<std::int64_t>();
      // An unsigned field holds its value in an int64; reinterpreting it gives back values above
      // INT64_MAX, so -1 prints as 18446744073709551615.
      if (field.code() == TypeCode::kUnsigned) return std::to_string(static_cast<std::uint64_t>(i));
      return std::to_string(i);
    }
    case Value::Kind::kFloat:
      return ShortestNumber(value.get<double>());
    case Value::Kind::kBoolean:
      return value.get<bool>() ? "1" : "0";
    case Value::Kind::kDecimal:
      return std::string(value.decimalText());
    case Value::Kind::kDate:
      return DateText(value.get<Date>());
    case Value::Kind::kTime:
      return TimeText(value.get<Time>().ms, true);
    case Value::Kind::kDateTime: {
      const std::int64_t ms = value.get<DateTime>().ms;
      // Splits the moment into whole days and the rest. For example, 3 * kMsPerDay + 5000 prints
      // day 3's date followed by the time for 5000 ms.
      const std::int64_t day = ms / kMsPerDay;
      return DateText(Date{static_cast<std::int32_t>(day)}) + " " + TimeText(ms - day * kMsPerDay, true);
    }
    // Null and string kinds fall through to the byte forms below, which are chosen by the field's
    // type rather than by the value.
    case Value::Kind::kNull:
    case Value::Kind::kString:
      break;
  }
  const std::string_view bytes = value.bytes();
  // Wide strings and the WideText subtype are UTF-16LE. Other text fields use the LCID's code
  // page, and anything else is binary shown as hex.
  if (field.code() == TypeCode::kWideString || field.subtype() == "WideText") return Utf16LeToUtf8(bytes);
  if (field.isText()) return lcid == 1033 || lcid == 2057 ? Windows1252ToUtf8(bytes) : Cp932ToUtf8(bytes);
  return Hex(bytes);
}

std::string DumpTsv(const CdsPacket& packet) {
  const int lcid = LcidOf(packet);
  std::string out;
  for (std::size_t i = 0; i < packet.fields.size(); ++i) {
    if (i != 0) out += '\t';
    // Field names are escaped like values so the header splits the same way as the rows.
    out += Escape(packet.fields[i].name);
  }
  out += "\n";
  for (const CdsRow& row : packet.rows) {
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
      if (i != 0) out += "\t";
      const std::string text = ValueDumpText(packet.fields[i], row.values[i], lcid);
      // Null text is not escaped, so a null stays \N while a string holding \N becomes \\N, and
      // the two stay distinct. Each row must hold one value per field.
      out += row.values[i].isNull() ? text : Escape(text);
    }
    out += "\n";
  }
  return out;
}

std::string DumpReadable(const CdsPacket& packet) {
  const int lcid = LcidOf(packet);
  // One summary line with the version and the field and row counts.
  std::string out = "packet version " + std::to_string(packet.majorVersion) + "." +
                    std::to_string(packet.minorVersion) + ", " + std::to_string(packet.fields.size()) + " fields, " +
                    std::to_string(packet.rows.size()) + " rows\n\nfields:\n";
  for (std::size_t i = 0; i < packet.fields.size(); ++i) {
    const FieldDef& f = packet.fields[i];
    char word[16];
    // The type word is shown as exactly 8 uppercase hex digits.
    std::snprintf(word, sizeof word, "%08X", f.typeWord);
    char attributes[8];
    // Four hex digits plus the terminator fit the 8-byte buffer.
    std::snprintf(attributes, sizeof attributes, "%04X", f.attributes);
    // Fields are numbered from 1 and shown with type name, size, raw type word, attributes and
    // properties.
    out += "  " + std::to_string(i + 1) + " " + f.name + "  " + TypeName(f.code()) + (f.varying() ? " varying" : "") +
           " size " + std::to_string(f.size()) + "  type 0x" + word + "  attributes 0x" + attributes +
           PropertiesText(f.properties) + "\n";
  }
  out +=
      "\npacket properties:" + (packet.properties.empty() ? std::string(" none") : PropertiesText(packet.properties));
  out += "\n";
  for (std::size_t r = 0; r < packet.rows.size(); ++r) {
    out += "\nrow " + std::to_string(r + 1) + "\n";
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
      const Value& v = packet.rows[r].values[i];
      // Null prints as the word null. Other values are escaped so each stays on its own line.
      out += "  " + packet.fields[i].name + ": " +
             (v.isNull() ? "null" : Escape(ValueDumpText(packet.fields[i], v, lcid))) + "\n";
    }
  }
  return out;
}

}  // namespace tessaline::store
