#pragma once
// The completeness check before a submission file is made: every required
// item the dossier lacks, over what the controls show. A classification
// level whose code table offers nothing below the level above counts as
// chosen; completing it writes the parent's code followed by "00" into the
// dossier's NT_TBL_MAIN row, which the report never does.

#include <string>
#include <string_view>
#include <vector>

#include "dossier/shown_dossier.h"

namespace tessaline::store {

class Cursor;
class TDM1;

// A missing item: its text in the list ("･ 技術名称" …, UTF-8) and where
// the user enters it (page and control objectNames).
struct MissingItem {
  std::string text;
  std::string page;
  std::string control;
  friend bool operator==(const MissingItem&, const MissingItem&) = default;
};

struct RequiredResult {
  std::vector<MissingItem> missing;  // in the order of the message
  bool completed = false;            // a level got its "00" code
};

// Whether the code table of `level` (2 … 4) holds a titled entry below
// `parentCode`: codes from parentCode × 100 to parentCode × 100 + 99.
bool LevelOffersChoices(TDM1& dm, int level, std::string_view parentCode);

// The completeness check of the dossier `shown` shows. The "00" codes are
// written through `complete`, the cursor on the dossier's NT_TBL_MAIN row;
// with none given (the report), nothing is written.
RequiredResult CheckRequired(TDM1& dm, const ShownDossier& shown, Cursor* complete);

// The error message listing the missing items (UTF-8).
std::string MissingItemsMessage(const std::vector<MissingItem>& missing);

}  // namespace tessaline::store
