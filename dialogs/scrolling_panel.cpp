/*
 * Puts a panel and a vertical scroll bar as children of the dialog and ties the bar's value to the
 * panel's vertical offset. Wheel events are caught application-wide through a filter on qApp. Only
 * those aimed at a widget whose window is this dialog are used. The constructor installs the
 * filter and the destructor removes it.
 */
#include "dialogs/scrolling_panel.h"

#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "widgets/panel_content.h"

namespace tessaline {

ScrollingPanel::ScrollingPanel(QWidget& dialog, int top, int height, int wheelStep)
    : QObject(&dialog),
      dialog_(dialog),
      panel_(new QWidget(&dialog)),
      scrollBar_(new QScrollBar(Qt::Vertical, &dialog)),
      wheelStep_(wheelStep) {
  scrollBar_->setObjectName(QStringLiteral("ScrollBar1"));
  const int barWidth = scrollBar_->sizeHint().width();
  const int barHeight = dialog.height() - top;
  scrollBar_->setGeometry(dialog.width() - barWidth, top, barWidth, barHeight);
  // For example, a dialog 600 high with top 100 and a 1200-high panel gets a bar 500 high with
  // range 0..700. At 700 the panel's top is at 100 - 700 = -600, which shows its last 500 pixels.
  scrollBar_->setRange(0, height - barHeight);
  scrollBar_->setSingleStep(wheelStep);
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(0, top, dialog.width() - barWidth, height);
  connect(scrollBar_, &QScrollBar::valueChanged, panel_, [this, top](int position) { panel_->move(0, top - position); });
  qApp->installEventFilter(this);
}

void ScrollingPanel::FitToContent() {
  const int height = HeightForContent(*panel_);
  panel_->resize(panel_->width(), height);
  // The range stays at 0 when the content is no taller than the bar.
  scrollBar_->setRange(0, std::max(0, height - scrollBar_->height()));
}

ScrollingPanel::~ScrollingPanel() { qApp->removeEventFilter(this); }

bool ScrollingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &dialog_) return QObject::eventFilter(watched, event);
  // Standard wheel notches give 120 in angleDelta, and the remainder carries parts of a notch: two
  // deltas of 60 make one notch. A positive delta, rolling away, lowers the bar value. Returning
  // true consumes the event, so no widget under the pointer scrolls itself.
  wheelRemainder_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  scrollBar_->setValue(scrollBar_->value() - notches * wheelStep_);
  return true;
}

}  // namespace tessaline
