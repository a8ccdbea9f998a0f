#pragma once
// The look of an edit that can be switched off: white while it takes
// input, the button-face grey while it does not.

class QWidget;

namespace tessaline::pages {

// Colours the control white or grey without touching its enabled state.
void PaintEnabledLook(QWidget& control, bool white);
// Enables or disables the control and colours it to match.
void ShowEnabled(QWidget& control, bool enabled);

}  // namespace tessaline::pages
