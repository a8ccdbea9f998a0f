#pragma once
// The bytes of the values read from one table file: long strings, decimals
// and numbers that do not fit a value's word, packed into a few large
// blocks instead of one heap block per value. The values made here point
// into the arena; whoever holds them holds the arena too (CdsPacket, Table).
// Nothing is shared between arenas, so a table read on one thread can be
// handed to another.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cds/value.h"

namespace tessaline::store {

class ValueArena {
 public:
  ValueArena() = default;
  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;

  // Each sets `into` to the value, its bytes in the arena. A value pointing
  // into the arena would be copied if moved, hence no values are returned.
  void setText(Value& into, std::string_view bytes);
  void setDecimal(Value& into, std::string_view text);
  void setInteger(Value& into, std::int64_t v);
  void setNumber(Value& into, double v);
  void setMoment(Value& into, std::int64_t ms);

  // Bytes taken from the heap for the blocks.
  std::size_t blockBytes() const { return blockBytes_; }

 private:
  char* allocate(std::size_t size);
  void setBoxed(Value& into, Value::Tag tag, std::uint64_t raw);
  static void Set(Value& into, std::uint64_t word);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t blockBytes_ = 0;
};

}  // namespace tessaline::store
