/*
 * Reads control texts and grids by object name from a set of root windows and hands them to the
 * checks as CP932 text.
 */
#include "pages/shown_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "pages/text_tables.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

QString WithCrLf(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace

ShownControls::ShownControls(std::vector<QWidget*> roots) {
  // Kept as QPointer, so roots that have been destroyed are skipped.
  for (QWidget* root : roots) roots_.emplace_back(root);
}

// The first root in the given order wins, matching either its own name or any descendant, since
// findChild searches recursively.
QWidget* ShownControls::Find(std::string_view control) const {
  const QString name = QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
  for (const QPointer<QWidget>& root : roots_) {
    if (root.isNull()) continue;
    if (root->objectName() == name) return root;
    if (auto* found = root->findChild<QWidget*>(name)) return found;
  }
  return nullptr;
}

std::string ShownControls::Text(std::string_view control) const {
  QWidget* widget = Find(control);
  QString text;
  // A missing control or an unlisted kind gives empty text; memo newlines become CR LF.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    text = edit->text();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    text = WithCrLf(memo->toPlainText());
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    text = WithCrLf(rich->toPlainText());
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    text = list->currentText();
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    text = label->text();
  }
  // The controls refuse what CP932 cannot hold, so every shown text converts.
  return ToSjis(text).value_or(std::string());
}

TextGrid ShownControls::Grid(std::string_view control) const {
  // Anything that is not a TableGrid, including a missing control, gives an empty grid.
  if (auto* grid = qobject_cast<TableGrid*>(Find(control))) return grid->cells();
  return {};
}

}  // namespace tessaline::pages
