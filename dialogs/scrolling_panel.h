#pragma once
// The tall panel of a dialog that slides under its fixed header: a vertical
// scroll bar at the right edge moves it (its range is the panel height less
// the bar height, the panel's top is the header height less the bar
// position), and each notch of the mouse wheel over the dialog moves the bar
// by a fixed step, downwards positive (parts of a notch add up).

#include <QObject>

class QScrollBar;
class QWidget;

namespace tessaline {

class ScrollingPanel : public QObject {
  Q_OBJECT
 public:
  // Fills `dialog` below `top`; the dialog's size is set already.
  ScrollingPanel(QWidget& dialog, int top, int height, int wheelStep);
  ~ScrollingPanel() override;

  QWidget* Panel() const { return panel_; }
  // Makes the panel at least tall enough for everything laid out on it, so
  // that the scroll bar reaches every control.
  void FitToContent();
  QScrollBar* ScrollBar() const { return scrollBar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& dialog_;
  QWidget* panel_;
  QScrollBar* scrollBar_;
  int wheelStep_;
  int wheelRemainder_ = 0;
};

}  // namespace tessaline
