#pragma once

#include <QString>

namespace tessaline {

class ChildRecordForms;

namespace pages {
class EntryPages;
}

namespace store {
class TDM1;
}

// Saves pictures of the four record lists and of the four dialogs into
// `folder` (for review of the layout), with a dossier open that has rows in
// them. Moves the dossier list's current row.
bool SaveDialogScreenshots(ChildRecordForms& forms, pages::EntryPages& pages, store::TDM1& dm, const QString& folder);

}  // namespace tessaline
