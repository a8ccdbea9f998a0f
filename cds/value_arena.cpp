#include "cds/value_arena.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessaline::store {

namespace {
// Large enough that a table needs few blocks, small enough that the unused
// end of the last block costs little.
constexpr std::size_t kBlockSize = 256 * 1024;
}  // namespace

char* ValueArena::allocate(std::size_t size) {
  if (size > left_) {
    // A value larger than a block gets a block of its own; the current one
    // stays in use for the next values.
    const std::size_t blockSize = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    blockBytes_ += blockSize;
    if (blockSize != kBlockSize) return blocks_.back().get();
    next_ = blocks_.back().get();
    left_ = blockSize;
  }
  char* at = next_;
  next_ += size;
  left_ -= size;
  return at;
}

void ValueArena::Set(Value& into, std::uint64_t word) {
  into.release();
  into.bits_ = word;
}

void ValueArena::setText(Value& into, std::string_view bytes) {
  if (bytes.size() <= Value::kShortTextMax) return Set(into, Value::ShortTextWord(bytes));
  char* block = allocate(Value::BlockSize(Value::Tag::kText, bytes.size()));
  Value::FillBlock(block, bytes);
  Set(into, Value::PointerWord(Value::Tag::kText, block, bytes.size(), false));
}

void ValueArena::setDecimal(Value& into, std::string_view text) {
  char* block = allocate(Value::BlockSize(Value::Tag::kDecimal, text.size()));
  Value::FillBlock(block, text);
  Set(into, Value::PointerWord(Value::Tag::kDecimal, block, text.size(), false));
}

void ValueArena::setBoxed(Value& into, Value::Tag tag, std::uint64_t raw) {
  char* block = allocate(sizeof raw);
  std::memcpy(block, &raw, sizeof raw);
  Set(into, Value::PointerWord(tag, block, sizeof raw, false));
}

void ValueArena::setInteger(Value& into, std::int64_t v) {
  if (Value::FitsInline(v)) return Set(into, Value(v).bits_);
  setBoxed(into, Value::Tag::kBoxedInteger, static_cast<std::uint64_t>(v));
}

void ValueArena::setNumber(Value& into, double v) {
  const auto raw = std::bit_cast<std::uint64_t>(v);
  if ((raw & 0xF) == 0) return Set(into, Value(v).bits_);
  setBoxed(into, Value::Tag::kBoxedFloat, raw);
}

void ValueArena::setMoment(Value& into, std::int64_t ms) {
  if (Value::FitsInline(ms)) return Set(into, Value(DateTime{ms}).bits_);
  setBoxed(into, Value::Tag::kBoxedDateTime, static_cast<std::uint64_t>(ms));
}

}  // namespace tessaline::store
