#pragma once
// The rows of a table in their encoded form (RowCodec): the rows read from
// the table's file stay where they lie in the file's bytes, read once into
// memory; a row added or changed since has a block of its own. A row id
// indexes the slots; a removed row leaves an empty slot, so ids stay put.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::store {

class RowSlots {
 public:
  RowSlots() = default;
  RowSlots(const RowSlots& other);
  RowSlots& operator=(const RowSlots& other);
  RowSlots(RowSlots&& other) noexcept;
  RowSlots& operator=(RowSlots&& other) noexcept;
  ~RowSlots() { clear(); }

  // The bytes the rows added with appendInFile lie in.
  void holdFile(std::shared_ptr<const std::string> file) { file_ = std::move(file); }
  // A row that lies in the held file's bytes.
  std::uint32_t appendInFile(std::string_view row);
  // A row copied into a block of its own.
  std::uint32_t append(std::string_view row);
  // An empty slot, as a removed row leaves.
  std::uint32_t appendRemoved();
  void replace(std::uint32_t id, std::string_view row);
  void remove(std::uint32_t id);
  void clear();
  void reserve(std::size_t rows) { slots_.reserve(rows); }

  std::size_t slotCount() const { return slots_.size(); }
  bool contains(std::uint32_t id) const { return id < slots_.size() && slots_[id].data != nullptr; }
  std::string_view bytes(std::uint32_t id) const { return {slots_[id].data, slots_[id].size}; }

 private:
  struct Slot {
    const char* data = nullptr;  // null: removed
    std::uint32_t size = 0;
    bool owned = false;
  };
  static Slot OwnCopy(std::string_view row);
  static void Release(Slot& slot);

  std::shared_ptr<const std::string> file_;
  std::vector<Slot> slots_;
};

}  // namespace tessaline::store
