#pragma once
// What the controls show, filled by hand: tests say exactly which texts and
// grids the screen holds.

#include <map>
#include <string>
#include <string_view>

#include "dossier/shown_dossier.h"

namespace tessaline::test {

class FilledShownDossier : public ShownDossier {
 public:
  FilledShownDossier& Set(std::string control, std::string text) {
    texts_[std::move(control)] = std::move(text);
    return *this;
  }
  TextGrid& GridOf(const std::string& control) { return grids_[control]; }

  std::string Text(std::string_view control) const override {
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : found->second;
  }
  TextGrid Grid(std::string_view control) const override {
    const auto found = grids_.find(control);
    return found == grids_.end() ? TextGrid() : found->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, TextGrid, std::less<>> grids_;
};

}  // namespace tessaline::test
