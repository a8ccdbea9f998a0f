#pragma once
// What each entry page shows, and where.

#include <array>
#include <vector>

#include "common/message_service.h"
#include "pages/panel_builder.h"

class QWidget;

namespace tessaline::pages {

// Creates the controls of the four entry panels; the data controls are
// added to `bound` with their tables.
void LayOutEntryPages(const std::array<QWidget*, 4>& panels, MessageService& messages,
                      std::vector<BoundControl>& bound);

}  // namespace tessaline::pages
