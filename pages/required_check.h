#pragma once
// The completeness check of the open dossier before a submission file is
// made: the classification titles are shown afresh from the stored codes,
// levels that offer nothing to choose get their "00" codes (the save state
// then goes off), and every missing item is listed in one error box.

#include <vector>

#include "common/message_service.h"
#include "dossier/check_required.h"
#include "pages/form_state.h"

namespace tessaline {

namespace store {
class TDM1;
}

namespace pages {

class EntryPages;

// The missing items of the open dossier. Completes the classification
// levels unless `report` is set; the report changes nothing.
std::vector<store::MissingItem> MissingItems(EntryPages& pages, store::TDM1& dm, FormState& form, bool report);

// True when something is missing; its message has been shown then.
bool CheckRequired(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages);

}  // namespace pages
}  // namespace tessaline
