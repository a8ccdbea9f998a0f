#pragma once
// The charts of the cost-type dialog, drawn as vector line charts: cost of
// the new technology (solid) against the conventional one (dashed) over the
// amount of work or, for the cycle-cost types, over the years. Painted
// anew at any size, so they stay sharp on screen and in print.

#include <QWidget>

namespace tessaline {

enum class CostChart { kExplanation, kA1, kA2, kBp, kBm, kCp, kCm, kD1, kD2 };

class CostTypeChart : public QWidget {
  Q_OBJECT
 public:
  CostTypeChart(CostChart chart, QWidget* parent = nullptr);
  CostChart Chart() const { return chart_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CostChart chart_;
};

}  // namespace tessaline
