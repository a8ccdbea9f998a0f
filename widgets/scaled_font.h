#pragma once
// A font a given share of another's size, whether that one is sized in
// points or in pixels (the program's form font is sized in pixels, and a
// pixel-sized font reports its point size as -1).

#include <QFont>

namespace tessaline::widgets {

QFont ScaledFont(const QFont& font, qreal factor);

}  // namespace tessaline::widgets
