#pragma once
// The format checks of a dossier's fields before it is saved, over what the
// controls show: name, development year and entry date, the two contacts'
// post codes, the record counts, the three groups of evaluations and the
// length of each text table. Each is a named place of the check chain; the
// main window runs them over its controls, the check report also over a
// stored dossier.

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "dossier/check_chain.h"
#include "dossier/shown_dossier.h"

namespace tessaline {

using ShownCheck = std::function<std::optional<CheckFailure>(const ShownDossier&)>;

struct FormatCheck {
  const char* place;  // a place of CheckChain::Places()
  ShownCheck check;
};

// The checks of the plain fields, in chain order.
std::span<const FormatCheck> FieldFormatChecks();

// The page holding the text tables.
inline constexpr const char* kTextTablePage = "PageControl2";

// The length check of one text table (SUMMARY_TABLE …): its grid and title
// measured as stored. The failure names the table's page and grid; the
// scroll position is left unchanged (the window puts the grid in view).
std::optional<CheckFailure> CheckTableLength(const ShownDossier& shown, std::string_view field);

}  // namespace tessaline
