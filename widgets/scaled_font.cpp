/*
 * Scales whichever size the font is set by; pixel sizes are rounded and kept at least 1.
 */
#include "widgets/scaled_font.h"

#include <QtMath>

namespace tessaline::widgets {

QFont ScaledFont(const QFont& font, qreal factor) {
  QFont scaled = font;
  if (font.pixelSize() > 0)
    scaled.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
  else
    scaled.setPointSizeF(font.pointSizeF() * factor);
  return scaled;
}

}  // namespace tessaline::widgets
