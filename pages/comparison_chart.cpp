/*
 * Draws the comparison chart: two rows of paired horizontal bars, for cost and for duration, with
 * a legend underneath. SetFigures stores the four figures and asks for a repaint. paintEvent
 * derives everything else from the widget's size, so the chart scales to any geometry. In each row
 * the larger of the two values sets the full bar length.
 */
#include "pages/comparison_chart.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "common/number_text.h"
#include "widgets/scaled_font.h"

namespace tessaline::pages {

ComparisonChart::ComparisonChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CompareChart"));
}

void ComparisonChart::SetFigures(double newCost, double oldCost, double newDays, double oldDays) {
  newCost_ = newCost;
  oldCost_ = oldCost;
  newDays_ = newDays;
  oldDays_ = oldDays;
  update();
}

void ComparisonChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor newColour(0xC0, 0x30, 0x30);
  const QColor oldColour(0x70, 0x70, 0x70);
  const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);

  struct Pair {
    QString caption;
    double newValue;
    double oldValue;
    QString unit;
  };
  const Pair pairs[] = {{QStringLiteral("経済性"), newCost_, oldCost_, QStringLiteral("円")},
                        {QStringLiteral("工程"), newDays_, oldDays_, QStringLiteral("日")}};
  // In a widget 132 px tall, the area is 124 px, so each row is 50 px and each bar is 20 px; 24 px
  // is left for the legend.
  const qreal rowHeight = (area.height() - 24) / 2;
  const qreal captionWidth = 52;
  // In a widget 360 px wide, bars run up to 352 − 52 − 110 = 190 px, which leaves 110 px for the
  // figure text.
  const qreal barMax = area.width() - captionWidth - 110;
  painter.setFont(widgets::ScaledFont(font(), 0.85));
  for (int i = 0; i < 2; ++i) {
    const Pair& pair = pairs[i];
    const qreal top = area.top() + 6 + i * rowHeight;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(area.left() + 6, top, captionWidth, rowHeight - 8), Qt::AlignVCenter, pair.caption);
    // Costs and durations are not negative; anything else draws no bar.
    const double larger = std::max({std::fabs(pair.newValue), std::fabs(pair.oldValue), 0.0});
    const qreal barHeight = (rowHeight - 10) / 2;
    const double values[] = {pair.newValue, pair.oldValue};
    const QColor colours[] = {newColour, oldColour};
    for (int k = 0; k < 2; ++k) {
      // New 800 against old 1000 gives 0.8, so the new bar is 152 of 190 px. A value of zero or
      // below draws no bar, but its figure is still written.
      const double share = larger > 0 && values[k] > 0 ? values[k] / larger : 0;
      const QRectF bar(area.left() + captionWidth, top + k * (barHeight + 2), barMax * share, barHeight);
      painter.fillRect(bar, colours[k]);
      painter.setPen(palette().color(QPalette::WindowText));
      // The figure always sits just right of its bar, so a zero value is written at the caption
      // edge.
      painter.drawText(QRectF(bar.right() + 4, bar.top(), 110, barHeight), Qt::AlignVCenter,
                       QString::fromStdString(FormatNumber(values[k])) + pair.unit);
    }
  }
  // The legend.
  const qreal y = area.bottom() - 16;
  painter.fillRect(QRectF(area.left() + 8, y + 3, 10, 10), newColour);
  painter.fillRect(QRectF(area.left() + 80, y + 3, 10, 10), oldColour);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QPointF(area.left() + 22, y + 12), QStringLiteral("新技術"));
  painter.drawText(QPointF(area.left() + 94, y + 12), QStringLiteral("従来技術"));
}

}  // namespace tessaline::pages
