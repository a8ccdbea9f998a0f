#include "widgets/key_hooks.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace tessaline {

namespace {

// One event filter per widget, holding both hooks; it runs before the
// widget's own key handling.
class KeyHookFilter : public QObject {
 public:
  explicit KeyHookFilter(QWidget& widget) : QObject(&widget) {
    setObjectName(QStringLiteral("tessaline_key_hooks"));
    widget.installEventFilter(this);
  }

  CharFilter passes;
  KeyDownHandler keyDown;

  static KeyHookFilter& Of(QWidget& widget) {
    auto* existing =
        widget.findChild<KeyHookFilter*>(QStringLiteral("tessaline_key_hooks"), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? *existing : *new KeyHookFilter(widget);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || watched != parent()) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (keyDown && keyDown(key)) return true;
    // Tab and Shift+Tab move the focus: no character filter may hold them back.
    if (!passes || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) return false;
    const QString text = key.text();
    // Only keys that type one character; Delete types U+007F on some platforms.
    if (text.size() != 1 || text.at(0) == QChar(0x7F)) return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;  // shortcuts
    return !passes(text.at(0));
  }
};

}  // namespace

void SetCharFilter(QWidget& widget, CharFilter passes) { KeyHookFilter::Of(widget).passes = std::move(passes); }

void SetKeyDownHandler(QWidget& widget, KeyDownHandler handler) {
  KeyHookFilter::Of(widget).keyDown = std::move(handler);
}

}  // namespace tessaline
