#pragma once

#include <QString>

namespace tessaline {

class TFrmMain;

// Saves a picture of every page of the main form as page-N.png into
// `folder` (for review of the layout).
bool SavePageScreenshots(TFrmMain& form, const QString& folder);

}  // namespace tessaline
