// The charts' smaller captions under the program's pixel-sized form font:
// painting them leaves Qt nothing to warn about, and the captions come out
// smaller than the text around them.

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QTest>

#include "dialogs/cost_type_charts.h"
#include "pages/comparison_chart.h"
#include "widgets/scaled_font.h"

namespace tessaline::test {

namespace {

// Non-null only while WarningsWhilePainting renders, so messages outside that window are ignored.
QStringList* gWarnings = nullptr;

void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug and info messages are dropped; warnings and more severe messages are kept.
  if (gWarnings != nullptr && type != QtDebugMsg && type != QtInfoMsg) gWarnings->append(message);
}

// The warnings Qt gives while `widget` paints itself under a font of 12 pixels.
QStringList WarningsWhilePainting(QWidget& widget) {
  QFont font(QStringLiteral("IPAPGothic"));
  // Setting a pixel size leaves the point size unset, the case the smaller captions must handle.
  font.setPixelSize(12);
  widget.setFont(font);
  widget.resize(320, 200);
  QImage image(widget.size(), QImage::Format_ARGB32);
  QStringList warnings;
  gWarnings = &warnings;
  // The previous handler comes back right after the render, so only this render's messages are
  // caught.
  const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
  widget.render(&image);
  qInstallMessageHandler(previous);
  gWarnings = nullptr;
  return warnings;
}

}  // namespace

class ChartFontsTest : public QObject {
  Q_OBJECT

 private slots:
  // The comparison chart and all nine cost-type charts are painted under a pixel-sized font. The
  // warnings are joined and compared with an empty string, so a failure prints their text.
  void chartsPaintWithoutFontWarnings() {
    pages::ComparisonChart comparison;
    comparison.SetFigures(1500, 1000, 10, 14);
    QCOMPARE(WarningsWhilePainting(comparison).join(u'\n'), QString());
    for (const CostChart chart : {CostChart::kExplanation, CostChart::kA1, CostChart::kA2, CostChart::kBp,
                                  CostChart::kBm, CostChart::kCp, CostChart::kCm, CostChart::kD1, CostChart::kD2}) {
      CostTypeChart costType(chart);
      QCOMPARE(WarningsWhilePainting(costType).join(u'\n'), QString());
    }
  }

  // Worked rows: 12 px × 0.85 = 10.2 gives 10; 1 px × 0.5 = 0.5 is held at 1; 10 pt × 0.8 gives 8
  // pt.
  void scaledFontKeepsTheWayItIsSized_data() {
    QTest::addColumn<bool>("inPixels");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("pixels") << true << 12.0 << 0.85 << 10.0;
    QTest::newRow("pixels never below one") << true << 1.0 << 0.5 << 1.0;
    QTest::newRow("points") << false << 10.0 << 0.8 << 8.0;
  }
  void scaledFontKeepsTheWayItIsSized() {
    QFETCH(bool, inPixels);
    QFETCH(qreal, size);
    QFETCH(qreal, factor);
    QFETCH(qreal, expected);
    QFont font;
    if (inPixels)
      font.setPixelSize(static_cast<int>(size));
    else
      font.setPointSizeF(size);
    const QFont scaled = widgets::ScaledFont(font, factor);
    QCOMPARE(inPixels ? qreal(scaled.pixelSize()) : scaled.pointSizeF(), expected);
    // The unit not in use must stay unset, which Qt reports as -1: a pixel font stays in pixels
    // and a point font in points.
    QCOMPARE(inPixels ? scaled.pointSizeF() : qreal(scaled.pixelSize()), qreal(-1));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ChartFontsTest)
#include "chart_fonts_test.moc"
