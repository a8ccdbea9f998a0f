#pragma once

#include <QString>

class QAbstractButton;
class QAction;

namespace tessaline {

// Binds a push button to an action as an action-bound button does: it
// follows the action's enabled state and triggers it, and shows the action's
// caption unless it has a caption of its own.
void BindButtonToAction(QAbstractButton* button, QAction* action, const QString& ownCaption = {});

}  // namespace tessaline
