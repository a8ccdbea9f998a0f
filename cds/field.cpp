/*
 * Reads and builds the field descriptors and properties of the table files. A property's value
 * stays as the raw little-endian bytes that follow its type word, and the lookups decode those
 * bytes only when asked; when a value is missing or has the wrong shape, they return a fallback or
 * an empty string rather than throwing. The FieldDef factories build descriptors in the form a
 * saved client data set writes, so `width()`, `subtype()`, `isText()` and `isMemo()` read back
 * what they wrote.
 */
#include "cds/field.h"

#include <cstring>

namespace tessaline::store {

// Returns the first property with this exact name; null when there is none.
const Property* FindProperty(const std::vector<Property>& properties, std::string_view name) {
  for (const Property& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

std::int64_t IntegerProperty(const std::vector<Property>& properties, std::string_view name, std::int64_t fallback) {
  const Property* p = FindProperty(properties, name);
  // Varying or repeated properties are not one plain integer, so they give the fallback, as does
  // any code other than signed or unsigned.
  if (p == nullptr || (p->typeWord & (type_word::kVarying | type_word::kRepeated)) != 0) return fallback;
  const auto code = static_cast<TypeCode>((p->typeWord & type_word::kCodeMask) >> 16);
  if (code != TypeCode::kInteger && code != TypeCode::kUnsigned) return fallback;
  const std::size_t n = p->raw.size();
  if (n != 1 && n != 2 && n != 4 && n != 8) return fallback;
  std::uint64_t bits = 0;
  // Assembles the bytes little-endian, the first byte lowest.
  for (std::size_t i = 0; i < n; ++i) bits |= std::uint64_t{static_cast<unsigned char>(p->raw[i])} << (8 * i);
  // Sign-extends a short signed value from its top bit: the two bytes FF FE make 0xFEFF, whose bit
  // 15 is set, so every higher bit is filled and the result is -257.
  if (code == TypeCode::kInteger && n < 8 && (bits >> (8 * n - 1)) != 0) bits |= ~std::uint64_t{0} << (8 * n);
  return static_cast<std::int64_t>(bits);
}

std::string StringProperty(const std::vector<Property>& properties, std::string_view name) {
  const Property* p = FindProperty(properties, name);
  // Only a varying property carries a length prefix and text; anything else gives an empty string.
  if (p == nullptr || (p->typeWord & type_word::kVarying) == 0) return {};
  const std::size_t prefix = p->typeWord & type_word::kSizeMask;
  if (p->raw.size() < prefix) return {};
  // Skips the prefix, whose byte count is the type word's size. For SUBTYPE "Text", raw is 05 00
  // 'T' 'e' 'x' 't' 00; dropping the 2 prefix bytes leaves "Text\0", which is then cut at the
  // zero.
  std::string text = p->raw.substr(prefix);
  const auto zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

Property MakeU16Property(std::string name, std::uint16_t value) {
  std::string raw(2, '\0');
  // Little-endian, low byte first, so that IntegerProperty reads it back.
  raw[0] = static_cast<char>(value & 0xFF);
  raw[1] = static_cast<char>(value >> 8);
  return {std::move(name), type_word::Make(TypeCode::kUnsigned, 2), std::move(raw)};
}

Property MakeStringProperty(std::string name, std::string_view text) {
  // A u16 length that counts the terminating zero, as saved files have it.
  const std::size_t length = text.size() + 1;
  std::string raw;
  raw.push_back(static_cast<char>(length & 0xFF));
  raw.push_back(static_cast<char>(length >> 8));
  raw.append(text);
  raw.push_back('\0');
  return {std::move(name), type_word::Make(TypeCode::kString, 2, true), std::move(raw)};
}

// 0 when there is no WIDTH property or it is not a plain integer.
int FieldDef::width() const { return static_cast<int>(IntegerProperty(properties, "WIDTH", 0)); }

std::string FieldDef::subtype() const { return StringProperty(properties, "SUBTYPE"); }

bool FieldDef::isText() const {
  return code() == TypeCode::kString || (code() == TypeCode::kBytes && subtype() == "Text");
}

bool FieldDef::isNumeric() const {
  switch (code()) {
    case TypeCode::kInteger:
    case TypeCode::kUnsigned:
    case TypeCode::kFloat:
    case TypeCode::kBcd:
    case TypeCode::kFmtBcd:
    case TypeCode::kSingle:
      return true;
    default:
      return false;
  }
}

FieldDef FieldDef::String(std::string name, int width) {
  // A one-byte length prefix up to width 253, as a client data set saves it.
  const std::uint32_t prefix = width <= 253 ? 1 : 2;
  return {std::move(name),
          type_word::Make(TypeCode::kString, prefix, true),
          0,
          {MakeU16Property("WIDTH", static_cast<std::uint16_t>(width))}};
}

FieldDef FieldDef::Fixed(std::string name, int width) {
  FieldDef field = String(std::move(name), width);
  // Same type word and WIDTH as String; only the attributes change, to just the fixed flag.
  field.attributes = attribute::kFixed;
  return field;
}

FieldDef FieldDef::Float(std::string name) { return {std::move(name), type_word::Make(TypeCode::kFloat, 8), 0, {}}; }

FieldDef FieldDef::Integer(std::string name) {
  return {std::move(name), type_word::Make(TypeCode::kInteger, 4), 0, {}};
}

FieldDef FieldDef::Boolean(std::string name) {
  return {std::move(name), type_word::Make(TypeCode::kBoolean, 2), 0, {}};
}

FieldDef FieldDef::Date(std::string name) { return {std::move(name), type_word::Make(TypeCode::kDate, 4), 0, {}}; }

FieldDef FieldDef::DateTime(std::string name) {
  return {std::move(name), type_word::Make(TypeCode::kDateTime, 8), 0, {}};
}

FieldDef FieldDef::Memo(std::string name) {
  // Memo and Blob share one type word, bytes with a 4-byte length prefix; only SUBTYPE tells them
  // apart, and isText and isMemo rely on it.
  return {std::move(name), type_word::Make(TypeCode::kBytes, 4, true), 0, {MakeStringProperty("SUBTYPE", "Text")}};
}

FieldDef FieldDef::Blob(std::string name) {
  return {std::move(name), type_word::Make(TypeCode::kBytes, 4, true), 0, {MakeStringProperty("SUBTYPE", "Binary")}};
}

}  // namespace tessaline::store
