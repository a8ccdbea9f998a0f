#pragma once
// A small bar chart beside the rates of the comparison page: the total cost
// and the duration of the new technology against the conventional one,
// each pair scaled to its larger value. Painted as vectors at any size.

#include <QWidget>

namespace tessaline::pages {

class ComparisonChart : public QWidget {
  Q_OBJECT
 public:
  explicit ComparisonChart(QWidget* parent = nullptr);

  void SetFigures(double newCost, double oldCost, double newDays, double oldDays);
  double NewCost() const { return newCost_; }
  double OldCost() const { return oldCost_; }
  double NewDays() const { return newDays_; }
  double OldDays() const { return oldDays_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double newCost_ = 0;
  double oldCost_ = 0;
  double newDays_ = 0;
  double oldDays_ = 0;
};

}  // namespace tessaline::pages
