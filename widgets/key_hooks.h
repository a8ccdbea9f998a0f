#pragma once
// Key hooks for any control, bound or not: a character filter (the
// key-press rules that drop typed characters) and a key-down handler (Enter
// moves on, a blank ticks a box …). Keys that type no character (Delete,
// the arrows, F-keys) never reach the filter, nor do Tab and Shift+Tab,
// which move the focus. Backspace and Enter reach it as "\b" and "\r".

#include <functional>

#include <QChar>

class QKeyEvent;
class QWidget;

namespace tessaline {

// True: the character reaches the control.
using CharFilter = std::function<bool(QChar)>;
// True: the key was handled and the control does not see it.
using KeyDownHandler = std::function<bool(const QKeyEvent&)>;

// Replaces the widget's filter; an empty function removes it.
void SetCharFilter(QWidget& widget, CharFilter passes);
void SetKeyDownHandler(QWidget& widget, KeyDownHandler handler);

}  // namespace tessaline
