#pragma once

#include <QString>

namespace tessaline {

class TFrmMain;

// Saves a picture of every page of the main form as page-N.png into
// `folder` (for review of the layout), and the preview page as it prints as
// preview.pdf.
bool SavePageScreenshots(TFrmMain& form, const QString& folder);

}  // namespace tessaline
