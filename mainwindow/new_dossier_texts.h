#pragma once
// The guiding texts a new dossier's description starts with (UTF-8; line
// breaks CR LF, table cells separated by tabs).

#include <string>
#include <utility>
#include <vector>

namespace tessaline {

// Field of NT_TBL_DESCRIPTION and its text, in the order they are set.
const std::vector<std::pair<std::string, std::string>>& NewDossierTexts();

}  // namespace tessaline
