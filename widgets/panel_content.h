#pragma once
// The height a sliding panel needs so that scrolling reaches everything
// laid out on it.

class QWidget;

namespace tessaline {

// The panel's height, or more when a shown child reaches further down
// (with a margin below the lowest).
int HeightForContent(const QWidget& panel);

}  // namespace tessaline
