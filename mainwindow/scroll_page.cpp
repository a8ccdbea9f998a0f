#include "mainwindow/scroll_page.h"

#include <QScrollBar>

namespace tessaline {

ScrollPage::ScrollPage(const QString& panelName, int panelHeight, const QString& scrollBarName, int wheelStep,
                       QWidget* parent)
    : QWidget(parent), panel_(new QWidget(this)), scrollBar_(new QScrollBar(Qt::Vertical, this)), wheelStep_(wheelStep) {
  panel_->setObjectName(panelName);
  panel_->setGeometry(0, kPanelTop, 900, panelHeight);
  scrollBar_->setObjectName(scrollBarName);
  scrollBar_->setPageStep(10);
  scrollBar_->setRange(0, panelHeight - kScrollBarHeight);
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) { panel_->move(0, kPanelTop - position); });
}

void ScrollPage::ResetScroll() {
  scrollBar_->setValue(0);
  panel_->move(0, kPanelTop);
}

void ScrollPage::ScrollByNotches(int notches) { scrollBar_->setValue(scrollBar_->value() + notches * wheelStep_); }

void ScrollPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int barWidth = scrollBar_->sizeHint().width();
  scrollBar_->setGeometry(width() - barWidth, kPanelTop, barWidth, kScrollBarHeight);
  panel_->resize(width() - barWidth, panel_->height());
}

}  // namespace tessaline
