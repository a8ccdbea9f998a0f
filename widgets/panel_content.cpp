/*
 * Returns the panel's height, or a larger one reaching 16 pixels below the lowest shown direct
 * child.
 */
#include "widgets/panel_content.h"

#include <algorithm>

#include <QWidget>

namespace tessaline {

int HeightForContent(const QWidget& panel) {
  constexpr int kBottomMargin = 16;
  int bottom = 0;
  for (const QWidget* child : panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) bottom = std::max(bottom, child->geometry().bottom() + 1);
  return std::max(panel.height(), bottom + kBottomMargin);
}

}  // namespace tessaline
