#pragma once
// Places a top-level window in the middle of the screen it is on.

class QWidget;

namespace tessaline {

void CentreOnScreen(QWidget& window);

}  // namespace tessaline
