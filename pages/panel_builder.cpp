/*
 * Each call makes one control a child of the panel and places it at the current y or at given
 * coordinates. Row-shaped controls then move y down by the space they use, so later controls stack
 * below. Headings move y by 30, fields and lookups by 26, memos by their height plus 32, option
 * groups by height plus 6, and areas and sub-pages by height plus 8. Data controls are appended to
 * `bound` with their table. Labels, plain edits, areas, tab widgets and tab pages are not. Object
 * names come from the field names, which is how controls are found later.
 */
#include "pages/panel_builder.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/db_memo.h"
#include "widgets/db_radio_group.h"
#include "widgets/edit.h"

namespace tessaline::pages {

PanelBuilder::PanelBuilder(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound, int top)
    : panel_(panel), messages_(messages), bound_(bound), y_(top) {}

QLabel* PanelBuilder::heading(const QString& text) {
  // The heading sits 4 below the current y and moves y down 30 in all, 4 more than a plain row.
  QLabel* caption = label(text, kLeft, y_ + 4, 860);
  QFont font = caption->font();
  font.setBold(true);
  caption->setFont(font);
  caption->setStyleSheet(QStringLiteral("color: navy;"));
  y_ += kRowHeight + 4;
  return caption;
}

QLabel* PanelBuilder::label(const QString& text, int x, int y, int width, const QString& name) {
  auto* caption = new QLabel(text, panel_);
  // An empty name leaves the label without an object name.
  if (!name.isEmpty()) caption->setObjectName(name);
  caption->setGeometry(x, y, width, 20);
  return caption;
}

DBEdit* PanelBuilder::field(const char* table, const char* name, const QString& caption, int width, bool right) {
  // Without a caption the edit keeps its place and the row still advances.
  if (!caption.isEmpty()) label(caption, kLeft + 8, y_ + 3, kCaptionWidth - 8);
  // `right` picks the right-aligned TRightDBEdit, which the record counts use.
  DBEdit* edit = right ? new TRightDBEdit(messages_, panel_) : new DBEdit(messages_, panel_);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(kLeft + kCaptionWidth, y_, width, 22);
  bound_.push_back({edit, table});
  y_ += kRowHeight;
  return edit;
}

DBMemo* PanelBuilder::memo(const char* table, const char* name, const QString& caption, int height, int maxBytes) {
  label(caption, kLeft + 8, y_ + 3, 860);
  auto* text = new DBMemo(messages_, panel_);
  text->setObjectName(QString::fromLatin1(name));
  // The memo starts 24 below its caption, so a 120-high memo moves y down by 152.
  text->setGeometry(kLeft + 8, y_ + 24, 860, height);
  text->setMaxBytes(maxBytes);
  bound_.push_back({text, table});
  y_ += height + 32;
  return text;
}

DBCheckBox* PanelBuilder::check(const char* table, const char* name, const QString& caption, int x, int y) {
  // Doesn't move y; the caller advances after its row of boxes.
  auto* box = new DBCheckBox(messages_, panel_);
  box->setObjectName(QString::fromLatin1(name));
  box->setText(caption);
  box->setGeometry(x, y, 210, 22);
  bound_.push_back({box, table});
  return box;
}

DBRadioGroup* PanelBuilder::radio(const char* table, const char* name, const QString& caption,
                                  std::vector<RadioItem> items, int columns, int height, int width) {
  auto* group = new DBRadioGroup(messages_, panel_);
  group->setObjectName(QString::fromLatin1(name));
  group->setTitle(caption);
  group->setItems(std::move(items), columns);
  group->setGeometry(kLeft + 8, y_, width, height);
  bound_.push_back({group, table});
  // A 52-high group moves y down by 58.
  y_ += height + 6;
  return group;
}

DBLookupComboBox* PanelBuilder::lookup(const char* table, const char* field, const char* name, const QString& caption,
                                       int width) {
  label(caption, kLeft + 8, y_ + 3, kCaptionWidth - 8);
  auto* list = new DBLookupComboBox(messages_, panel_);
  list->setObjectName(QString::fromLatin1(name));
  // The bound field is kept as a property because the object name can differ from it.
  list->setProperty("boundField", QString::fromLatin1(field));
  list->setGeometry(kLeft + kCaptionWidth, y_, width, 22);
  bound_.push_back({list, table});
  y_ += kRowHeight;
  return list;
}

Edit* PanelBuilder::plainEdit(const char* name, int x, int y, int width, int maxBytes) {
  // Not added to `bound`, and y is left unchanged.
  auto* edit = new Edit(messages_, panel_);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(x, y, width, 22);
  edit->setMaxBytes(maxBytes);
  return edit;
}

QGroupBox* PanelBuilder::reserved(const QString& caption, int height, int width) {
  // The area is empty and takes its controls from later calls; y moves past it by its height plus
  // 8.
  auto* area = new QGroupBox(caption, panel_);
  area->setGeometry(kLeft + 8, y_, width, height);
  y_ += height + 8;
  return area;
}

QTabWidget* PanelBuilder::subPages(const char* name, int height, int width) {
  auto* tabs = new QTabWidget(panel_);
  tabs->setObjectName(QString::fromLatin1(name));
  tabs->setGeometry(kLeft + 8, y_, width, height);
  y_ += height + 8;
  return tabs;
}

QWidget* PanelBuilder::page(QTabWidget* tabs, const char* name, const QString& caption) {
  // The sheet is a child of the tab widget, and a new builder fills it starting at its own top.
  auto* sheet = new QWidget(tabs);
  sheet->setObjectName(QString::fromLatin1(name));
  tabs->addTab(sheet, caption);
  return sheet;
}

}  // namespace tessaline::pages
