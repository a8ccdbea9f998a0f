#pragma once
// Lays out the controls of an entry panel (or of one of its sub-pages) from
// the top down: section headings, captioned fields, memos, check boxes,
// option groups, the areas kept for the complex controls, and sub-pages.
// Every data control is noted with its table so the pages bind it later.

#include <algorithm>
#include <string>
#include <vector>

#include <QString>

#include "common/message_service.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace tessaline {

class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class Edit;
struct RadioItem;

namespace pages {

// A data control and the table (or view) it shows.
struct BoundControl {
  QWidget* control;
  std::string table;
};

class PanelBuilder {
 public:
  static constexpr int kLeft = 16;
  static constexpr int kCaptionWidth = 190;
  static constexpr int kRowHeight = 26;

  PanelBuilder(QWidget* panel, MessageService& messages, std::vector<BoundControl>& bound, int top = 10);

  QWidget* panel() const { return panel_; }
  MessageService& messages() const { return messages_; }
  int y() const { return y_; }
  void skip(int pixels) { y_ += pixels; }
  // Goes down to `y`, or stays below the controls laid out already when
  // they reach further: sections never overlap.
  void moveDownTo(int y) { y_ = std::max(y_, y); }

  QLabel* heading(const QString& text);
  QLabel* label(const QString& text, int x, int y, int width, const QString& name = {});
  // A caption and a bound edit on one row.
  DBEdit* field(const char* table, const char* name, const QString& caption, int width, bool right = false);
  // A heading over a bound memo.
  DBMemo* memo(const char* table, const char* name, const QString& caption, int height, int maxBytes);
  DBCheckBox* check(const char* table, const char* name, const QString& caption, int x, int y);
  DBRadioGroup* radio(const char* table, const char* name, const QString& caption, std::vector<RadioItem> items,
                      int columns, int height, int width = 600);
  DBLookupComboBox* lookup(const char* table, const char* field, const char* name, const QString& caption, int width);
  // An unbound edit at a place of its own.
  Edit* plainEdit(const char* name, int x, int y, int width, int maxBytes);
  // The area kept for a control that comes later, with its caption.
  QGroupBox* reserved(const QString& caption, int height, int width = 880);
  // Sub-pages; the builders of the pages follow with `page`.
  QTabWidget* subPages(const char* name, int height, int width = 880);
  QWidget* page(QTabWidget* tabs, const char* name, const QString& caption);

 private:
  QWidget* panel_;
  MessageService& messages_;
  std::vector<BoundControl>& bound_;
  int y_;
};

}  // namespace pages
}  // namespace tessaline
