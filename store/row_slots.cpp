/*
 * Keeps a table's encoded rows in slots that either point into a shared file buffer or own a heap
 * block. Copies duplicate the owned blocks and share the buffer.
 */
#include "store/row_slots.h"

#include <cstring>
#include <utility>

#include "store/store_error.h"

namespace tessaline::store {

RowSlots::RowSlots(const RowSlots& other) : file_(other.file_) {
  // Each owned block copied before it joins the slots, so that no slot ever
  // owns the other's block.
  slots_.reserve(other.slots_.size());
  for (const Slot& slot : other.slots_) slots_.push_back(slot.owned ? OwnCopy({slot.data, slot.size}) : slot);
}

RowSlots& RowSlots::operator=(const RowSlots& other) {
  // The copy is built first, so an OwnCopy that throws leaves *this unchanged.
  if (this != &other) *this = RowSlots(other);
  return *this;
}

RowSlots::RowSlots(RowSlots&& other) noexcept
    : file_(std::move(other.file_)), slots_(std::exchange(other.slots_, {})) {}

RowSlots& RowSlots::operator=(RowSlots&& other) noexcept {
  if (this != &other) {
    clear();
    file_ = std::move(other.file_);
    slots_ = std::exchange(other.slots_, {});
  }
  return *this;
}

RowSlots::Slot RowSlots::OwnCopy(std::string_view row) {
  // The size is kept in 32 bits, so a longer row is refused rather than truncated.
  if (row.size() > UINT32_MAX) throw StoreError("a row of " + std::to_string(row.size()) + " bytes is too long");
  // Even an empty row gets a non-null block, so contains still reports it as present.
  char* block = new char[row.size()];
  if (!row.empty()) std::memcpy(block, row.data(), row.size());
  return {block, static_cast<std::uint32_t>(row.size()), true};
}

void RowSlots::Release(Slot& slot) {
  if (slot.owned) delete[] slot.data;
  slot = Slot{};
}

std::uint32_t RowSlots::appendInFile(std::string_view row) {
  slots_.push_back({row.data(), static_cast<std::uint32_t>(row.size()), false});
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

std::uint32_t RowSlots::appendRemoved() {
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

std::uint32_t RowSlots::append(std::string_view row) {
  slots_.push_back(OwnCopy(row));
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void RowSlots::replace(std::uint32_t id, std::string_view row) {
  // The new block is made before the old one is freed, so a throw leaves the slot as it was.
  Slot copy = OwnCopy(row);
  Release(slots_[id]);
  slots_[id] = copy;
}

void RowSlots::remove(std::uint32_t id) { Release(slots_[id]); }

void RowSlots::clear() {
  for (Slot& slot : slots_) Release(slot);
  slots_.clear();
  file_.reset();
}

}  // namespace tessaline::store
