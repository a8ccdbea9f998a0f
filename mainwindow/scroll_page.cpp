/*
 * Lays out one scroll page and keeps its panel, window and scroll bar in step. The constructor
 * nests the panel in the window and ties the bar's value to the panel's offset, so any change of
 * value, whether from the wheel, from ScrollToShow or from ResetScroll, moves the panel up by that
 * many pixels. FitPanelToContent and resizeEvent keep the bar's range and the widths right when
 * the content or the page changes size.
 */
#include "mainwindow/scroll_page.h"

#include <algorithm>

#include <QApplication>
#include <QScrollBar>

#include "widgets/panel_content.h"

namespace tessaline {

ScrollPage::ScrollPage(const QString& panelName, int panelHeight, const QString& scrollBarName, QWidget* parent)
    : QWidget(parent),
      window_(new QWidget(this)),
      panel_(new QWidget(window_)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
  // The window sits below the top bar at kPanelTop; its width here is replaced by resizeEvent.
  window_->setGeometry(0, kPanelTop, 900, kScrollBarHeight);
  panel_->setObjectName(panelName);
  panel_->setGeometry(0, 0, 900, panelHeight);
  scrollBar_->setObjectName(scrollBarName);
  scrollBar_->setPageStep(10);
  // With a panel height of 1500 the bar runs from 0 to 903, which is the panel's height less the
  // window's 597.
  scrollBar_->setRange(0, panelHeight - kScrollBarHeight);
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) { panel_->move(0, -position); });
}

void ScrollPage::ResetScroll() {
  scrollBar_->setValue(0);
  // If the value was already 0, valueChanged does not fire, so the panel is put back at the top
  // directly.
  panel_->move(0, 0);
}

// With three lines a notch and a line spacing of 15 px, one notch moves 45 px.
int ScrollPage::WheelStep() const { return QApplication::wheelScrollLines() * panel_->fontMetrics().lineSpacing(); }

void ScrollPage::ScrollByNotches(int notches) { scrollBar_->setValue(scrollBar_->value() + notches * WheelStep()); }

void ScrollPage::FitPanelToContent() {
  const int height = HeightForContent(*panel_);
  panel_->resize(panel_->width(), height);
  // A panel shorter than the window gets a range of 0 to 0, so there is nothing to scroll.
  scrollBar_->setRange(0, std::max(0, height - kScrollBarHeight));
}

void ScrollPage::ScrollToShow(const QWidget& control) {
  // Controls that are not on this panel are ignored.
  if (!panel_->isAncestorOf(&control)) return;
  const int top = control.mapTo(panel_, QPoint(0, 0)).y();
  const int bottom = top + control.height();
  const int shownTop = scrollBar_->value();
  if (top < shownTop) {
    scrollBar_->setValue(top);
  } else if (bottom > shownTop + kScrollBarHeight) {
    // If the view starts at 100, a control from 650 to 750 moves the view to 153. A control taller
    // than the window is scrolled so that its top shows.
    scrollBar_->setValue(std::min(top, bottom - kScrollBarHeight));
  }
}

void ScrollPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The bar takes its natural width at the right edge. The window and the panel take the rest of
  // the width.
  const int barWidth = scrollBar_->sizeHint().width();
  scrollBar_->setGeometry(width() - barWidth, kPanelTop, barWidth, kScrollBarHeight);
  window_->resize(width() - barWidth, kScrollBarHeight);
  panel_->resize(window_->width(), panel_->height());
}

}  // namespace tessaline
