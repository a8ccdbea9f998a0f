#pragma once
// Sample stores that look like real work, for trying the program out,
// screenshots and previews: believable technologies with their
// classification, construction conditions, descriptions, text tables,
// records, contacts, cost comparison and pictures. Most dossiers are
// complete; every tenth one lacks an item the submission requires, so the
// checks have something to show.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cds/cds_packet.h"

namespace tessaline::store::testing {

// A picture a sample dossier refers to; the tool draws it.
struct SamplePicture {
  std::string fileName;  // as in IMAGES_FILE: REG_NO + slot letter + ".jpg"
  std::string caption;   // UTF-8
  int technology = 0;    // index into SampleTechnologies()
  int slot = 0;          // 0 … 6 for A, B, S, T, G, H, I
};

struct SampleStore {
  std::map<std::string, CdsPacket> tables;  // the thirteen dossier tables
  std::vector<SamplePicture> pictures;
};

// Whether the dossier (numbered from 1) is one of the deliberately incomplete.
bool IsIncompleteSample(int dossier);

// `conditionDefinitions` is the content of CNSTDEF.TXT (CP932): the
// construction conditions are answered for the lines of each dossier's
// level-3 code.
SampleStore GenerateSampleStore(int dossiers, std::string_view conditionDefinitions);

}  // namespace tessaline::store::testing
