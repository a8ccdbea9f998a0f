#pragma once
// Finding a window's controls and typing into them as the user does.

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tessaline::test {

// The control of that name under `root`; a test without it cannot go on.
template <class T>
T* Find(QWidget& root, const char* name) {
  T* found = root.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

// Replaces the selected text as typing does: key by key where the test
// keyboard has the keys, as one input otherwise.
inline void TypeOver(QLineEdit* edit, const QString& text) {
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    QTest::keyClicks(edit, text);
  } else {
    edit->insert(text);
  }
}

// Types into an edit as the user does (the edit takes the focus first).
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  edit->selectAll();
  TypeOver(edit, text);
}

// Leaves the edit that has the focus for `other`.
inline void Leave(QWidget& other) {
  other.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

}  // namespace tessaline::test
