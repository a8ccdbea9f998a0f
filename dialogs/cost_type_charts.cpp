/*
 * Draws small schematic cost charts, one per CostChart value, each comparing a new technology's
 * solid red cost line with a conventional dashed grey one. Each chart is a pair of polylines in
 * unit coordinates that paintEvent maps into the widget's plot area, with axes, captions and a
 * legend below. The D charts run over elapsed years; the others run over the amount of work.
 */
#include "dialogs/cost_type_charts.h"

#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "widgets/scaled_font.h"

namespace tessaline {

namespace {

// A line of a chart in unit coordinates: x along the axis, y the cost
// (0 at the axis, 1 at the top).
using Line = std::vector<QPointF>;

// overYears picks the horizontal caption: elapsed years instead of amount of work.
struct ChartLines {
  Line newTechnology;
  Line conventional;
  bool overYears;
};

// Unit cost falling as the work grows (the plant is paid off).
Line Falling(double start, double end) {
  // Starts at `start` at x = 0 and falls towards `end`: Falling(0.9, 0.2) gives 0.9 at x = 0 and
  // 0.2 + 0.7 / 7 = 0.3 at x = 1, in 21 points.
  Line line;
  for (int i = 0; i <= 20; ++i) {
    const double x = i / 20.0;
    line.emplace_back(x, end + (start - end) / (1 + 6 * x));
  }
  return line;
}

// Costs over the years: an initial cost, then a repair every few years.
Line Stepped(double initial, double slope, double repair, double every) {
  // Each repair adds two points at the same x, making a vertical jump: Stepped(0.45, 0.15, 0.05,
  // 0.5) gives (0, 0.45), (0.5, 0.525), (0.5, 0.575), (1, 0.65).
  Line line;
  double cost = initial;
  double x = 0;
  line.emplace_back(0, cost);
  for (double next = every; next < 1; next += every) {
    cost += slope * (next - x);
    line.emplace_back(next, cost);
    cost += repair;
    line.emplace_back(next, cost);
    x = next;
  }
  line.emplace_back(1, cost + slope * (1 - x));
  return line;
}

ChartLines LinesOf(CostChart chart) {
  switch (chart) {
    case CostChart::kA1:
      return {Falling(0.9, 0.2), {{0, 0.5}, {1, 0.5}}, false};
    case CostChart::kA2:
      return {Falling(0.9, 0.25), {{0, 0.3}, {1, 0.7}}, false};
    case CostChart::kBp:
      // The m charts swap the two lines of their p chart.
      return {{{0, 0.2}, {1, 0.55}}, {{0, 0.4}, {1, 0.75}}, false};
    case CostChart::kBm:
      return {{{0, 0.4}, {1, 0.75}}, {{0, 0.2}, {1, 0.55}}, false};
    case CostChart::kCp:
      return {{{0, 0.2}, {1, 0.45}}, {{0, 0.25}, {1, 0.9}}, false};
    case CostChart::kCm:
      return {{{0, 0.25}, {1, 0.9}}, {{0, 0.2}, {1, 0.45}}, false};
    case CostChart::kD1:
      return {Stepped(0.45, 0.15, 0.05, 0.5), Stepped(0.15, 0.15, 0.15, 0.3), true};
    case CostChart::kD2:
      return {Stepped(0.5, 0.1, 0.1, 0.35), Stepped(0.2, 0.2, 0.12, 0.25), true};
    case CostChart::kExplanation:
    default:
      return {Falling(0.85, 0.3), {{0, 0.35}, {1, 0.6}}, false};
  }
}

}  // namespace

CostTypeChart::CostTypeChart(CostChart chart, QWidget* parent) : QWidget(parent), chart_(chart) {}

void CostTypeChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ChartLines lines = LinesOf(chart_);
  // The margins leave room on the left for the cost caption and below for the axis caption and the
  // legend.
  const QRectF plot = QRectF(rect()).adjusted(34, 10, -10, -30);
  // Unit y grows upward while widget y grows downward, so y is measured up from the plot's bottom.
  const auto at = [&plot](const QPointF& p) {
    return QPointF(plot.left() + p.x() * plot.width(), plot.bottom() - p.y() * plot.height());
  };
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1.2));
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.setFont(widgets::ScaledFont(font(), 0.8));
  painter.drawText(QRectF(0, plot.top(), 32, 40), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("コスト"));
  painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignRight,
                   lines.overYears ? QStringLiteral("経過年数") : QStringLiteral("施工量"));

  const auto draw = [&](const Line& line, const QPen& pen) {
    QPainterPath path(at(line.front()));
    for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(at(line[i]));
    painter.setPen(pen);
    painter.drawPath(path);
  };
  // The conventional line goes first, so the new-technology line is drawn over it where they meet.
  draw(lines.conventional, QPen(QColor(0x40, 0x40, 0x40), 1.6, Qt::DashLine));
  draw(lines.newTechnology, QPen(QColor(0xC0, 0x20, 0x20), 2.2));

  // The legend under the axis.
  const qreal y = plot.bottom() + 22;
  painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.2));
  painter.drawLine(QPointF(plot.left(), y), QPointF(plot.left() + 18, y));
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.6, Qt::DashLine));
  painter.drawLine(QPointF(plot.left() + 72, y), QPointF(plot.left() + 90, y));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QPointF(plot.left() + 21, y + 4), QStringLiteral("新技術"));
  painter.drawText(QPointF(plot.left() + 93, y + 4), QStringLiteral("従来技術"));
}

}  // namespace tessaline
