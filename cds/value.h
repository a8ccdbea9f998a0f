#pragma once
// The value of one field of one row, shared by the table-file codec and the
// table engine: null, or a number, a flag, bytes, a date, a time or a moment.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tessaline::store {

// A calendar day as the table files count it: day 1 is 1 January of year 1
// of the proleptic Gregorian calendar.
struct Date {
  std::int32_t day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

// Milliseconds since midnight.
struct Time {
  std::int32_t ms = 0;
  friend bool operator==(const Time&, const Time&) = default;
};

// A moment: day number * 86,400,000 + milliseconds since midnight.
struct DateTime {
  std::int64_t ms = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A packed decimal, kept as its plain decimal text ("-12.34").
struct Decimal {
  std::string text;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

struct YearMonthDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

Date DateFromYmd(int year, int month, int day);
YearMonthDay YmdOfDate(Date date);
inline constexpr std::int64_t kMsPerDay = 86'400'000;

class ValueArena;

// Strings (text, memo and binary bytes alike) are raw bytes; text is CP932.
//
// A value is one 64-bit word, so a table of many fields costs little more
// than its bytes: the kind in the top four bits, numbers and short strings
// (up to 7 bytes) held in the word itself, longer strings, decimals and the
// rare numbers that do not fit as a pointer to their bytes. Those bytes are
// either the value's own (a heap block it frees) or lie in the ValueArena of
// the table or packet the value was read into. Copying or moving a value out
// of such a container gives a value with its own bytes, so no value outlives
// the arena it points into.
class Value {
 public:
  enum class Kind : std::uint8_t { kNull, kInteger, kFloat, kBoolean, kString, kDate, kTime, kDateTime, kDecimal };

  Value() = default;
  Value(std::int64_t v);
  Value(int v) : Value(std::int64_t{v}) {}
  Value(double v);
  Value(bool v) : bits_(Word(Tag::kBool, v ? 1 : 0)) {}
  Value(std::string_view v);
  Value(const std::string& v) : Value(std::string_view(v)) {}
  Value(const char* v) : Value(std::string_view(v)) {}
  Value(Date v) : bits_(Word(Tag::kDate, static_cast<std::uint32_t>(v.day))) {}
  Value(Time v) : bits_(Word(Tag::kTime, static_cast<std::uint32_t>(v.ms))) {}
  Value(DateTime v);
  Value(const Decimal& v);

  Value(const Value& other);
  // Moving a value that points into an arena copies its bytes (see above);
  // running out of memory there ends the program.
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() { release(); }

  Kind kind() const {
    static constexpr Kind kKindOfTag[16] = {
        Kind::kNull,   Kind::kInteger,  Kind::kFloat,   Kind::kBoolean, Kind::kDate,   Kind::kTime,
        Kind::kDateTime, Kind::kString, Kind::kString,  Kind::kDecimal, Kind::kInteger, Kind::kFloat,
        Kind::kDateTime, Kind::kNull,   Kind::kNull,    Kind::kNull};
    return kKindOfTag[bits_ >> kTagShift];
  }
  bool isNull() const { return bits_ == 0; }
  // Null and the empty string alike: every "is empty" test of the store.
  bool isEmpty() const;

  template <class T>
  bool holds() const {
    return kind() == KindOf<T>();
  }
  // The value as a T; throws std::bad_variant_access when it holds another
  // kind. Strings and decimals come as copies: bytes() and decimalText()
  // read them in place.
  template <class T>
  T get() const;

  // The value as a number when it is one (integers, floats, flags, decimals),
  // or a string holding a decimal number.
  bool asNumber(double& out) const;
  // The bytes of a string value; empty for anything else. They live as long
  // as the value, unchanged.
  std::string_view bytes() const;
  // The text of a decimal ("-12.34"); empty for anything else.
  std::string_view decimalText() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  friend class ValueArena;

  // How the word is laid out: the tag in bits 60..63; for the pointer tags
  // an "own bytes" bit 59, the length in bits 48..58 (kLongLength: a 32-bit
  // length precedes the bytes) and the address in bits 0..47; for short text
  // the length in bits 56..59 and the bytes in the word's first 7 bytes.
  enum class Tag : std::uint8_t {
    kNull,
    kInteger,
    kFloat,
    kBool,
    kDate,
    kTime,
    kDateTime,
    kShortText,
    kText,
    kDecimal,
    kBoxedInteger,
    kBoxedFloat,
    kBoxedDateTime,
  };
  static constexpr int kTagShift = 60;
  static constexpr std::uint64_t kOwned = std::uint64_t{1} << 59;
  static constexpr int kLengthShift = 48;
  static constexpr std::uint64_t kLongLength = 0x7FF;
  static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << 48) - 1;
  static constexpr std::size_t kShortTextMax = 7;

  static constexpr std::uint64_t Word(Tag tag, std::uint64_t payload) {
    return (std::uint64_t{static_cast<std::uint8_t>(tag)} << kTagShift) | payload;
  }
  // The word of a value whose bytes lie at `block` (laid out by BlockSize).
  static std::uint64_t PointerWord(Tag tag, const char* block, std::size_t length, bool owned);
  // The bytes a block of `length` bytes of text takes, with its length.
  static std::size_t BlockSize(Tag tag, std::size_t length);
  static void FillBlock(char* block, std::string_view bytes);
  static std::uint64_t ShortTextWord(std::string_view bytes) {
    std::uint64_t word = 0;
    if (!bytes.empty()) std::memcpy(&word, bytes.data(), bytes.size());
    return word | Word(Tag::kShortText, std::uint64_t{bytes.size()} << 56);
  }
  // Whether the word holds an integer or moment in its 60 bits.
  static bool FitsInline(std::int64_t v) { return v >= -(std::int64_t{1} << 59) && v < (std::int64_t{1} << 59); }

  static Value FromWord(std::uint64_t word) {
    Value v;
    v.bits_ = word;
    return v;
  }
  template <class T>
  static constexpr Kind KindOf();

  Tag tag() const { return static_cast<Tag>(bits_ >> kTagShift); }
  bool pointsToBytes() const { return tag() >= Tag::kText; }
  bool ownsBytes() const { return pointsToBytes() && (bits_ & kOwned) != 0; }
  const char* address() const { return reinterpret_cast<const char*>(bits_ & kAddressMask); }
  std::int64_t inlineSigned() const { return static_cast<std::int64_t>(bits_ << 4) >> 4; }
  std::int64_t boxedSigned() const;
  // Text or decimal bytes wherever they lie.
  std::string_view text() const;
  // A copy of this value with its own bytes.
  std::uint64_t ownedCopy() const;
  void release() {
    if (ownsBytes()) delete[] address();
    bits_ = 0;
  }

  std::uint64_t bits_ = 0;
};

template <class T>
constexpr Value::Kind Value::KindOf() {
  if constexpr (std::is_same_v<T, std::int64_t>) return Kind::kInteger;
  else if constexpr (std::is_same_v<T, double>) return Kind::kFloat;
  else if constexpr (std::is_same_v<T, bool>) return Kind::kBoolean;
  else if constexpr (std::is_same_v<T, std::string>) return Kind::kString;
  else if constexpr (std::is_same_v<T, Date>) return Kind::kDate;
  else if constexpr (std::is_same_v<T, Time>) return Kind::kTime;
  else if constexpr (std::is_same_v<T, DateTime>) return Kind::kDateTime;
  else if constexpr (std::is_same_v<T, Decimal>) return Kind::kDecimal;
  else static_assert(sizeof(T) == 0, "not a kind of value");
}

template <class T>
T Value::get() const {
  if (!holds<T>()) throw std::bad_variant_access();
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return tag() == Tag::kInteger ? inlineSigned() : boxedSigned();
  } else if constexpr (std::is_same_v<T, double>) {
    if (tag() == Tag::kFloat) return std::bit_cast<double>(bits_ << 4);
    return std::bit_cast<double>(static_cast<std::uint64_t>(boxedSigned()));
  } else if constexpr (std::is_same_v<T, bool>) {
    return (bits_ & 1) != 0;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(bytes());
  } else if constexpr (std::is_same_v<T, Date>) {
    return Date{static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_))};
  } else if constexpr (std::is_same_v<T, Time>) {
    return Time{static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_))};
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return DateTime{tag() == Tag::kDateTime ? inlineSigned() : boxedSigned()};
  } else {
    return Decimal{std::string(decimalText())};
  }
}

}  // namespace tessaline::store
