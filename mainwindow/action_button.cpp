/*
 * Keeps a button's caption and enabled state in step with an action and makes a click trigger it;
 * sync runs once at once, since the action's changed signal fires only on later changes.
 */
#include "mainwindow/action_button.h"

#include <QAbstractButton>
#include <QAction>

namespace tessaline {

void BindButtonToAction(QAbstractButton* button, QAction* action, const QString& ownCaption) {
  const auto sync = [button, action, ownCaption] {
    button->setText(ownCaption.isEmpty() ? action->text() : ownCaption);
    button->setEnabled(action->isEnabled());
  };
  sync();
  QObject::connect(action, &QAction::changed, button, sync);
  QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

}  // namespace tessaline
