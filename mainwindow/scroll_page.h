#pragma once
// An entry page of the main form: one tall panel that slides under a fixed
// window, moved by a vertical scroll bar at the right edge. The window is a
// widget of its own holding the panel, so nothing of the panel shows
// outside it (over the top bar above or below the scroll bar's end).

#include <QWidget>

class QScrollBar;

namespace tessaline {

class ScrollPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelTop = 48;
  static constexpr int kScrollBarHeight = 597;

  // `panelName`/`scrollBarName` are the object names (Panel1, ScrollBar1 …).
  ScrollPage(const QString& panelName, int panelHeight, const QString& scrollBarName, QWidget* parent = nullptr);

  QWidget* Panel() const { return panel_; }
  QScrollBar* ScrollBar() const { return scrollBar_; }
  // Pixels a wheel notch scrolls: lines of text, as many as the platform
  // gives a notch, as in Qt's scroll areas.
  int WheelStep() const;

  // Back to the top (the page's show handler).
  void ResetScroll();
  // One wheel notch or more: positive moves the panel up (down the page).
  void ScrollByNotches(int notches);
  // Makes the panel at least tall enough for everything laid out on it, so
  // that the scroll bar reaches every control.
  void FitPanelToContent();
  // Scrolls as little as needed for `control` (on the panel) to show whole.
  void ScrollToShow(const QWidget& control);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* window_;  // at the panel's unscrolled top, as tall as the scroll bar
  QWidget* panel_;
  QScrollBar* scrollBar_;
};

}  // namespace tessaline
