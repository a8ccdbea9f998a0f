#pragma once
// The data-entry controls of the main form's entry pages, found on the live
// form, and what a user does with each: open a stored dossier, scroll to a
// control, Tab out of it, type into a grid's cell.

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "mainwindow/scroll_page.h"
#include "pages/text_tables.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"

namespace tessaline::test {

// Makes the stored dossier at `row` one that can be left without the
// comparison-basis question.
inline std::string PrepareDossier(LifecycleSession& s, int row) {
  auto& mainCursor = s.Data().main();
  mainCursor.moveTo(row);
  auto& detail = s.Data().cursor("NT_TBL_DETAIL");
  detail.setValue("COMPARE_TECH_TITLE", "conventional");
  detail.post();
  auto& compare = s.Data().cursor("NT_TBL_COMPARE_MAIN");
  compare.setValue("REC_ID", store::Value(std::int64_t{std::stoll(mainCursor.fieldText("REG_NO").substr(4))}));
  compare.setValue("BASE_UNIT", "m");
  compare.post();
  s.Form().DisablePost();
  return mainCursor.fieldText("REG_NO");
}

// Opens the stored dossier at `row` as the user does, in an active window.
inline void OpenStoredDossier(LifecycleSession& s, int row) {
  PrepareDossier(s, row);
  Action(s.Form(), "ActEdit")->trigger();
  QApplication::setActiveWindow(&s.Form());
}

// Types into cell (col, row) through the grid's own cell editor, as the
// user does, without committing the cell.
inline QLineEdit* TypeInCell(pages::TableGrid& grid, int col, int row, const QString& text) {
  QApplication::setActiveWindow(grid.window());
  grid.setFocus(Qt::MouseFocusReason);
  grid.setCurrentCell(row - 1, col - 1);
  grid.editItem(grid.item(row - 1, col - 1));
  QApplication::processEvents();
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  if (editor == nullptr) qFatal("no cell editor");
  TypeOver(editor, text);
  return editor;
}

// A control's name for a failure, or its class and parent's name when it has none.
inline QString Named(const QWidget& w) {
  if (!w.objectName().isEmpty()) return w.objectName();
  const QString parent = w.parentWidget() ? w.parentWidget()->objectName() : QString();
  return QString::fromLatin1(w.metaObject()->className()) + " in " + parent;
}

// The controls of a panel a user enters data with (or presses), on every
// sub-page; the parts of other controls (a tab bar's arrows, a list's
// scroll bars, the editors of a grid) are not controls of their own.
inline QList<QWidget*> EntryControls(QWidget& panel) {
  QList<QWidget*> controls;
  for (QWidget* w : panel.findChildren<QWidget*>()) {
    bool hidden = false;  // by the program, not by a sub-page
    for (QWidget* up = w; up != &panel; up = up->parentWidget())
      hidden = hidden || (up->isHidden() && !qobject_cast<QStackedWidget*>(up->parentWidget()));
    if (hidden) continue;
    const bool entry = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QAbstractItemView*>(w);
    // A display the user cannot operate (a computed direction) is no control.
    const bool display = w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->focusPolicy() == Qt::NoFocus;
    if (!entry || display) continue;
    bool part = false;
    for (QWidget* up = w->parentWidget(); up != nullptr && up != &panel; up = up->parentWidget())
      part = part || qobject_cast<QTabBar*>(up) || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractScrollArea*>(up);
    if (!part) controls << w;
  }
  return controls;
}

// What keeps the control from the user's sight where the page stands now:
// nothing when it lies wholly inside the page's visible area with nothing
// else over its centre.
inline QString SightFailure(TFrmMain& form, ScrollPage& entry, QWidget& control) {
  if (!control.isVisible()) return QStringLiteral("not shown");
  const QRect visible(0, ScrollPage::kPanelTop, entry.ScrollBar()->x(), ScrollPage::kScrollBarHeight);
  const QRect at(control.mapTo(&entry, QPoint(0, 0)), control.size());
  if (!visible.contains(at)) return QStringLiteral("outside the visible area");
  const QPoint centre = control.mapTo(&form, control.rect().center());
  QWidget* top = form.childAt(centre);
  if (top != &control && !control.isAncestorOf(top))
    return QStringLiteral("covered by ") + (top ? Named(*top) : QStringLiteral("nothing"));
  return {};
}

// The same after the page has scrolled to the control as the program does.
inline QString ReachFailure(TFrmMain& form, ScrollPage& entry, QWidget& control) {
  form.ShowField(&control, -1, &control);
  QApplication::processEvents();
  return SightFailure(form, entry, control);
}

// Brings a control into view with the focus, as the user reaches it.
using Reveal = std::function<void(QWidget&)>;

// An entry page's control, brought into view as the program does.
inline Reveal OnPage(TFrmMain& form) {
  return [&form](QWidget& control) { form.ShowField(&control, -1, &control); };
}

// Whether Tab moves the focus on from the control (a grid's Tab goes from
// cell to cell, so grids are not asked) and types no TAB into a text.
// Controls that take no focus by Tab, or give it away on entering, pass.
inline bool TabLeaves(const Reveal& reveal, QWidget& control) {
  if (qobject_cast<QAbstractItemView*>(&control) || !control.isEnabled() || !(control.focusPolicy() & Qt::TabFocus))
    return true;
  reveal(control);
  QApplication::processEvents();
  if (!control.hasFocus()) return true;
  QTest::keyClick(&control, Qt::Key_Tab);
  QApplication::processEvents();
  const auto* edit = qobject_cast<QLineEdit*>(&control);
  return !control.hasFocus() && !(edit && edit->text().contains(QLatin1Char('\t')));
}

}  // namespace tessaline::test
