#pragma once
// The cell grid behind a text table: 22 × 22 cells, row 0 and column 0 being
// the fixed heading cells.

#include <array>
#include <string>

namespace tessaline {

class TextGrid {
 public:
  static constexpr int kSize = 22;

  std::string& Cell(int col, int row) {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
  }
  const std::string& Cell(int col, int row) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
  }

 private:
  std::array<std::array<std::string, kSize>, kSize> cells_{};
};

struct GridSize {
  int maxCol = 0;
  int maxRow = 0;
  friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The smallest rectangle anchored at cell (1, 1) holding every cell whose
// text is neither empty nor a single blank; (0, 0) for an empty grid.
GridSize GridExtent(const TextGrid& grid);

}  // namespace tessaline
