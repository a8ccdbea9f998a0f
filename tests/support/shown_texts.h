#pragma once
// What the controls show, filled in by hand: named texts (CP932) and grids;
// every other control shows nothing.

#include <map>
#include <string>

#include "dossier/shown_dossier.h"

namespace tessaline::test {

class ShownTexts : public ShownDossier {
 public:
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, TextGrid, std::less<>> grids;

  std::string Text(std::string_view control) const override {
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
  }
  TextGrid Grid(std::string_view control) const override {
    const auto found = grids.find(control);
    return found == grids.end() ? TextGrid() : found->second;
  }
};

}  // namespace tessaline::test
