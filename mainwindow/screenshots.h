#pragma once

#include <QString>

namespace tessaline {

class TFrmMain;

namespace store {
class TDM1;
}

// Saves a picture of every page of the main form as page-N.png into
// `folder` (for review of the layout), and the preview page as it prints as
// preview.pdf.
bool SavePageScreenshots(TFrmMain& form, const QString& folder);

// Opens the stored dossier with the most cost lines and saves pictures of
// its comparison page, the comparison dialog and the cost-type dialog.
// Leaves the dossier open with pending edits: for the end of a run.
bool SaveComparisonScreenshots(TFrmMain& form, store::TDM1& dm, const QString& folder);

}  // namespace tessaline
