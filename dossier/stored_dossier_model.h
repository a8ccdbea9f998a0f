#pragma once
// What the entry pages and the comparison dialog would show for a stored
// dossier, computed from its rows and the code tables without a window:
// the check report, the preview without the window and the command line
// read stored dossiers through it. Every bound edit and memo shows its
// field (named as the field); the other controls are computed as the
// pages compute them when the dossier is opened.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "dossier/shown_dossier.h"

namespace tessaline::store {

class TDM1;

class StoredDossierModel : public ShownDossier {
 public:
  // Reads the dossier `regNo` from the data module's tables; no cursor
  // moves and nothing is written.
  StoredDossierModel(TDM1& dm, std::string_view regNo);

  // Whether the store holds a dossier of that number.
  bool Found() const { return found_; }

  std::string Text(std::string_view control) const override;
  TextGrid Grid(std::string_view control) const override;

 private:
  void ReadFields(TDM1& dm, const std::string& regNo);
  void ReadLookups(TDM1& dm, const std::string& regNo);
  void ReadClassifications(TDM1& dm);
  void ReadTextTables();
  void ReadPostCodesAndCounts();
  void ReadPictureFiles(TDM1& dm, const std::string& regNo);
  void ReadComparison(TDM1& dm);

  bool found_ = false;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, TextGrid, std::less<>> grids_;
};

}  // namespace tessaline::store
