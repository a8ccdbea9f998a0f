/*
 * Provides the day-number calendar and the 8-byte Value. The calendar converts between
 * year/month/day and day numbers, with day 1 being 1 January of year 1. A Value's word holds a tag
 * and either an inline payload or a pointer to a heap block; the block can be owned or borrowed
 * from an arena. Copies always own their bytes, and a move steals owned bytes but copies borrowed
 * ones, so a moved-to Value never depends on the arena. Equality compares decoded contents rather
 * than words whenever the word could hold an address.
 */
#include "cds/value.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/number_text.h"

namespace tessaline::store {

namespace {
// Day 1 (1 January of year 1) lies 306 days after 1 March of year 0, where
// the civil-date arithmetic starts its March-based years.
constexpr std::int64_t kDaysBeforeEra = 305;
}  // namespace

Date DateFromYmd(int year, int month, int day) {
  // Howard Hinnant's days_from_civil, shifted to the table files' origin.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Floors the division for negative years, so each era spans exactly 400 years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January of year 1: y = 0, mp = 10, doy = 306, doe = 306; subtracting 305 gives day 1.
  return Date{static_cast<std::int32_t>(era * 146097 + doe - kDaysBeforeEra)};
}

YearMonthDay YmdOfDate(Date date) {
  const std::int64_t z = std::int64_t{date.day} + kDaysBeforeEra;
  // Day 1 gives z = 306, era 0; then yoe 0, doy 306, mp 10, so the date is day 1, month 1, year 1.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

static_assert(std::endian::native == std::endian::little, "short text lies in the first bytes of the word");
static_assert(sizeof(Value) == 8);

namespace {
// Inline payloads keep the low 60 bits of the word.
constexpr std::uint64_t kPayloadMask = (std::uint64_t{1} << 60) - 1;

// Addresses of user space fit 48 bits on the platforms we build for.
std::uint64_t AddressBits(const void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  // An address needs no more than 48 bits to fit beside the tag and length bits; a higher one is
  // reported as an allocation failure.
  if ((address >> 48) != 0) throw std::bad_alloc();
  return address;
}
}  // namespace

std::uint64_t Value::PointerWord(Tag tag, const char* block, std::size_t length, bool owned) {
  // Lengths of kLongLength or more are saturated here; the real length goes in a 4-byte prefix at
  // the start of the block.
  const std::uint64_t lengthBits = length >= kLongLength ? kLongLength : length;
  return Word(tag, (owned ? kOwned : 0) | (lengthBits << kLengthShift) | AddressBits(block));
}

std::size_t Value::BlockSize(Tag tag, std::size_t length) {
  // Boxed numbers always take 8 bytes.
  if (tag >= Tag::kBoxedInteger) return sizeof(std::uint64_t);
  // The long-length prefix is 32 bits, so longer values are refused.
  if (length > 0xFFFFFFFFu) throw std::length_error("a value of more than 4 GB");
  return length >= kLongLength ? length + 4 : length;
}

void Value::FillBlock(char* block, std::string_view bytes) {
  if (bytes.size() >= kLongLength) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(block, &length, 4);
    block += 4;
  }
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
}

Value::Value(std::int64_t v) {
  if (FitsInline(v)) {
    bits_ = Word(Tag::kInteger, static_cast<std::uint64_t>(v) & kPayloadMask);
    return;
  }
  auto* block = new char[8];
  std::memcpy(block, &v, 8);
  bits_ = PointerWord(Tag::kBoxedInteger, block, 8, true);
}

Value::Value(double v) {
  const auto raw = std::bit_cast<std::uint64_t>(v);
  // A double is kept inline only when its low 4 mantissa bits are zero, since they are shifted
  // out. 1.0 (0x3FF0000000000000) fits; 0.1 ends in hex A, so it is boxed.
  if ((raw & 0xF) == 0) {
    bits_ = Word(Tag::kFloat, raw >> 4);
    return;
  }
  auto* block = new char[8];
  std::memcpy(block, &raw, 8);
  bits_ = PointerWord(Tag::kBoxedFloat, block, 8, true);
}

Value::Value(DateTime v) {
  if (FitsInline(v.ms)) {
    bits_ = Word(Tag::kDateTime, static_cast<std::uint64_t>(v.ms) & kPayloadMask);
    return;
  }
  auto* block = new char[8];
  std::memcpy(block, &v.ms, 8);
  bits_ = PointerWord(Tag::kBoxedDateTime, block, 8, true);
}

Value::Value(std::string_view v) {
  if (v.size() <= kShortTextMax) {
    bits_ = ShortTextWord(v);
    return;
  }
  auto* block = new char[BlockSize(Tag::kText, v.size())];
  FillBlock(block, v);
  bits_ = PointerWord(Tag::kText, block, v.size(), true);
}

Value::Value(const Decimal& v) {
  // At least one byte is allocated even when the decimal text is empty.
  auto* block = new char[std::max<std::size_t>(1, BlockSize(Tag::kDecimal, v.text.size()))];
  FillBlock(block, v.text);
  bits_ = PointerWord(Tag::kDecimal, block, v.text.size(), true);
}

std::uint64_t Value::ownedCopy() const {
  if (!pointsToBytes()) return bits_;
  // Boxed numbers copy 8 bytes; text and decimals copy the block with any length prefix.
  const std::size_t size = tag() >= Tag::kBoxedInteger ? 8 : BlockSize(tag(), text().size());
  auto* block = new char[std::max<std::size_t>(1, size)];
  if (size != 0) std::memcpy(block, address(), size);
  // Keeps the tag and length bits, replacing the address with the new block and marking it owned.
  return (bits_ & ~(kOwned | kAddressMask)) | kOwned | AddressBits(block);
}

Value::Value(const Value& other) : bits_(other.ownedCopy()) {}

Value::Value(Value&& other) noexcept {
  // Borrowed bytes belong to an arena, so they are copied rather than taken.
  if (other.pointsToBytes() && !other.ownsBytes()) {
    bits_ = other.ownedCopy();
  } else {
    bits_ = other.bits_;
    other.bits_ = 0;
  }
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copies before releasing, so a failed allocation leaves this value unchanged.
    const std::uint64_t copy = other.ownedCopy();
    release();
    bits_ = copy;
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Moving into a temporary first applies the borrowed-bytes rule before this value's own block
    // is released.
    Value moved(std::move(other));
    release();
    bits_ = moved.bits_;
    moved.bits_ = 0;
  }
  return *this;
}

std::int64_t Value::boxedSigned() const {
  std::int64_t v = 0;
  std::memcpy(&v, address(), 8);
  return v;
}

std::string_view Value::text() const {
  if (tag() == Tag::kShortText)
    return {reinterpret_cast<const char*>(&bits_), static_cast<std::size_t>((bits_ >> 56) & 0xF)};
  const char* block = address();
  const std::size_t length = (bits_ >> kLengthShift) & kLongLength;
  if (length != kLongLength) return {block, length};
  std::uint32_t longLength = 0;
  std::memcpy(&longLength, block, 4);
  return {block + 4, longLength};
}

bool Value::isEmpty() const { return isNull() || (kind() == Kind::kString && text().empty()); }

std::string_view Value::bytes() const { return kind() == Kind::kString ? text() : std::string_view(); }

std::string_view Value::decimalText() const { return tag() == Tag::kDecimal ? text() : std::string_view(); }

bool Value::asNumber(double& out) const {
  switch (kind()) {
    case Kind::kInteger:
      // Inline and boxed integers both go through get, so they convert alike.
      out = static_cast<double>(get<std::int64_t>());
      return true;
    case Kind::kFloat:
      out = get<double>();
      return true;
    case Kind::kBoolean:
      out = get<bool>() ? 1.0 : 0.0;
      return true;
    case Kind::kString:
    case Kind::kDecimal: {
      // Strings and decimals count only when their text parses as a number; otherwise false, with
      // `out` left untouched.
      const auto parsed = ParseNumber(text());
      if (!parsed) return false;
      out = *parsed;
      return true;
    }
    default:
      return false;
  }
}

bool operator==(const Value& a, const Value& b) {
  const Value::Kind kind = a.kind();
  if (kind != b.kind()) return false;
  switch (kind) {
    case Value::Kind::kNull:
      return true;
    case Value::Kind::kInteger:
      return a.get<std::int64_t>() == b.get<std::int64_t>();
    case Value::Kind::kFloat:
      // Compared as doubles, so a NaN never equals itself and 0.0 equals -0.0.
      return a.get<double>() == b.get<double>();
    case Value::Kind::kString:
    case Value::Kind::kDecimal:
      // Compared by content, because equal text can sit at different addresses, owned or borrowed.
      return a.text() == b.text();
    case Value::Kind::kDateTime:
      return a.get<DateTime>() == b.get<DateTime>();
    default:
      return a.bits_ == b.bits_;  // flags, dates and times: the word says it all
  }
}

}  // namespace tessaline::store
