/*
 * Saves and restores the main window's geometry and the dossier list's column widths under fixed
 * QSettings keys.
 */
#include "mainwindow/remembered_layout.h"

#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QWidget>

namespace tessaline {

namespace {

const QString kWindowPlace = QStringLiteral("MainWindow/geometry");
const QString kColumnWidths = QStringLiteral("DossierList/columnWidths");

}  // namespace

bool RestoreWindowPlace(QWidget& window) {
  const QByteArray place = QSettings().value(kWindowPlace).toByteArray();
  // Qt moves a window remembered on a screen that is gone onto one that is there.
  return !place.isEmpty() && window.restoreGeometry(place);
}

void RememberWindowPlace(const QWidget& window) { QSettings().setValue(kWindowPlace, window.saveGeometry()); }

void RestoreColumnWidths(QTableView& list) {
  const QList<QVariant> widths = QSettings().value(kColumnWidths).toList();
  // Only columns that are both remembered and present are set: five remembered widths on a
  // four-column list set the first four, and a width that is zero or not a number keeps the
  // model's width.
  for (int column = 0; column < list.horizontalHeader()->count() && column < widths.size(); ++column)
    if (const int width = widths[column].toInt(); width > 0) list.setColumnWidth(column, width);
}

void RememberColumnWidths(const QTableView& list) {
  QList<QVariant> widths;
  // Every column's width is stored, in column order.
  for (int column = 0; column < list.horizontalHeader()->count(); ++column) widths << list.columnWidth(column);
  QSettings().setValue(kColumnWidths, widths);
}

}  // namespace tessaline
