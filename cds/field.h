#pragma once
// A field of a table as the table files describe it: name, type word,
// attributes and properties, kept exactly as read so that a file read and
// written unchanged stays the same file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::store {

// Type codes of the type word (bits 16..21).
enum class TypeCode : std::uint8_t {
  kUnknown = 0,
  kInteger = 1,
  kUnsigned = 2,
  kBoolean = 3,
  kFloat = 4,
  kBcd = 5,
  kDate = 6,
  kTime = 7,
  kDateTime = 8,
  kString = 9,
  kWideString = 10,
  kBytes = 11,
  kAdt = 12,
  kArray = 13,
  kNestedTable = 14,
  kReference = 15,
  kBigDecimal = 16,
  kSqlTimestamp = 17,
  kFmtBcd = 18,
  kSingle = 27,
  kSqlTimestampOffset = 36,
};

namespace type_word {
inline constexpr std::uint32_t kSizeMask = 0x0000FFFF;
inline constexpr std::uint32_t kCodeMask = 0x003F0000;
inline constexpr std::uint32_t kVarying = 0x00400000;
inline constexpr std::uint32_t kRepeated = 0x00800000;
inline constexpr std::uint32_t kPseudo = 0x01000000;
inline constexpr std::uint32_t kDelta = 0x80000000;
constexpr std::uint32_t Make(TypeCode code, std::uint32_t size, bool varying = false) {
  return (std::uint32_t{static_cast<std::uint8_t>(code)} << 16) | size | (varying ? kVarying : 0);
}
}  // namespace type_word

// A field or packet property: its value is kept as the raw bytes that
// follow its type word in the file.
struct Property {
  std::string name;
  std::uint32_t typeWord = 0;
  std::string raw;
  friend bool operator==(const Property&, const Property&) = default;
};

const Property* FindProperty(const std::vector<Property>& properties, std::string_view name);
// The value of an unsigned or signed integer property, or `fallback`.
std::int64_t IntegerProperty(const std::vector<Property>& properties, std::string_view name, std::int64_t fallback);
// The text of a string property without its terminating zero.
std::string StringProperty(const std::vector<Property>& properties, std::string_view name);
// Properties as the store writes them for a field: SUBTYPE, WIDTH.
Property MakeU16Property(std::string name, std::uint16_t value);
Property MakeStringProperty(std::string name, std::string_view text);

namespace attribute {
inline constexpr std::uint16_t kHidden = 0x0001;
inline constexpr std::uint16_t kReadOnly = 0x0002;
inline constexpr std::uint16_t kRequired = 0x0004;
inline constexpr std::uint16_t kFixed = 0x0020;
}  // namespace attribute

struct FieldDef {
  std::string name;
  std::uint32_t typeWord = 0;
  std::uint16_t attributes = 0;
  std::vector<Property> properties;

  TypeCode code() const { return static_cast<TypeCode>((typeWord & type_word::kCodeMask) >> 16); }
  std::uint32_t size() const { return typeWord & type_word::kSizeMask; }
  bool varying() const { return (typeWord & type_word::kVarying) != 0; }
  // Declared width in bytes of a string field (0 when none is declared).
  int width() const;
  std::string subtype() const;
  bool isText() const;  // strings and text memos: CP932 bytes
  bool isNumeric() const;
  bool isMemo() const { return code() == TypeCode::kBytes && subtype() == "Text"; }

  friend bool operator==(const FieldDef&, const FieldDef&) = default;

  // Fields as the store creates them, with the descriptors a saved client
  // data set writes for them.
  static FieldDef String(std::string name, int width);
  static FieldDef Fixed(std::string name, int width);  // a string of fixed width
  static FieldDef Float(std::string name);
  static FieldDef Integer(std::string name);
  static FieldDef Boolean(std::string name);
  static FieldDef Date(std::string name);
  static FieldDef DateTime(std::string name);
  static FieldDef Memo(std::string name);
  static FieldDef Blob(std::string name);
};

}  // namespace tessaline::store
