/*
 * Writes computed numbers into line edits and reads typed ones back. When the edit is a DBEdit, it
 * is flushed so its field gets the new text at once.
 */
#include "dialogs/shown_figure.h"

#include <QLineEdit>

#include "common/number_text.h"
#include "dossier/cost_comparison.h"
#include "widgets/db_edit.h"

namespace tessaline {

void ShowFigure(QLineEdit& edit, double value) {
  const QString text = QString::fromStdString(FormatNumber(value));
  // Setting the text only when it differs avoids a needless textChanged signal.
  if (edit.text() != text) edit.setText(text);
  if (auto* bound = qobject_cast<DBEdit*>(&edit)) bound->flush();
}

double ShownFigure(const QLineEdit& edit) {
  return cost_comparison::ValueOrZero(edit.text().toStdString()).value_or(0);
}

void DropThousandsCommas(QLineEdit& edit) {
  if (!edit.text().contains(QLatin1Char(','))) return;
  edit.setText(edit.text().remove(QLatin1Char(',')));
  if (auto* bound = qobject_cast<DBEdit*>(&edit)) bound->flush();
}

}  // namespace tessaline
