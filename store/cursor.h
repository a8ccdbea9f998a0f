#pragma once
// A cursor over a table: the current row, browse/edit/insert states with a
// pending row buffer, and the view it shows (filter, master link, order,
// lookup fields). A table's main cursor and its views are all cursors; an
// edit through any of them is an edit of the table, seen at once by all.
//
// States
//   browse   the current row (if any) is shown as stored
//   edit     the current row is shown from the pending buffer; post writes
//            it to the table, cancel drops it
//   insert   a new row in the pending buffer (not yet in the table nor in
//            rowCount()); post adds it, cancel or deleteRow drops it
// Moving (first/prior/next/last/moveTo/locate) and a master's move first
// settle the pending row: a changed one is posted, an unchanged one dropped.
//
// Events fire after the operation, to subscribers of the cursor, except
// kBeforePost, which fires before a pending row is posted or settled.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/row_filter.h"
#include "store/table.h"

namespace tessaline::store {

enum class CursorState { kBrowse, kEdit, kInsert };

enum class CursorEvent {
  kNewRow,       // a row was just started in insert state (set defaults here)
  kAfterInsert,  // insert state entered
  kAfterEdit,    // edit state entered
  // A pending row is about to be posted or settled: bound controls write
  // the text they still hold into it here. A handler's setValue counts as a
  // change, so a row that only a control changed is posted, not dropped.
  kBeforePost,
  kAfterPost,
  kAfterCancel,
  kAfterDelete,
  kAfterScroll,   // the current row changed (a move, or the master moved)
  kDataChanged,   // the rows shown changed through another cursor
  kFieldChanged,  // setValue changed a value of the pending row
};

struct OrderKey {
  std::string field;
  bool descending = false;
};

// A display field whose value is looked up in a code table.
struct LookupField {
  std::string name;
  std::string afterField;  // the view shows it right after this field
  std::string keyField;    // field of this table holding the code
  std::shared_ptr<Table> codeTable;
  std::string codeKey;      // field of the code table matched with the code
  std::string resultField;  // field of the code table shown
};

class Cursor {
 public:
  explicit Cursor(std::shared_ptr<Table> table);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  Table& table() { return *table_; }
  const std::shared_ptr<Table>& sharedTable() const { return table_; }

  // The view. Each call settles the pending row and re-reads the rows.
  void setFilter(std::string_view expression);  // "" for none; StoreError if unreadable
  void setOrder(std::vector<OrderKey> keys);    // empty: table order
  // Shows only the rows whose `fields` equal the master's `masterFields`
  // of its current row; a row inserted here takes the master's values.
  // The master must outlive the link (clearMasterLink or this cursor's end).
  void setMasterLink(Cursor& master, const std::vector<std::string>& masterFields,
                     const std::vector<std::string>& fields);
  void clearMasterLink();
  void addLookupField(LookupField lookup);

  // Fields as the view shows them: the table's fields with lookup fields
  // inserted.
  int fieldCount() const { return static_cast<int>(viewFields_.size()); }
  std::string fieldName(int field) const;
  int fieldIndex(std::string_view name) const;  // -1 when unknown
  bool isLookupField(int field) const { return viewFields_[static_cast<std::size_t>(field)] < 0; }

  // Rows shown, in the view's order.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Position of the current row, -1 when there is none.
  int position() const { return position_; }
  bool isEmpty() const { return rows_.empty(); }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  RowId rowIdAt(int position) const { return rows_[static_cast<std::size_t>(position)]; }
  // The value of `field` in the row at `position`, as stored (pending
  // changes of the current row are not shown; see value()).
  Value valueAt(int position, int field) const;

  // Moves; each settles the pending row first and fires kAfterScroll.
  void first();
  void last();
  void next();   // at the last row: stays, eof() becomes true
  void prior();  // at the first row: stays, bof() becomes true
  void moveTo(int position);
  // Moves to the first row whose fields equal the values; false (and no
  // move) when there is none.
  bool locate(const std::vector<std::string>& fields, const std::vector<Value>& values);

  // The current row: from the pending buffer in edit and insert states.
  Value value(int field) const;
  Value value(std::string_view field) const;
  std::string fieldText(std::string_view field) const;
  bool isEmpty(std::string_view field) const { return value(field).isEmpty(); }

  // Editing.
  CursorState state() const { return state_; }
  void edit();    // with no current row: insert()
  void insert();  // a new row, master key filled in
  // Starts edit() in browse state; the value is converted to the field's
  // type (StoreError when it cannot be).
  void setValue(std::string_view field, Value value);
  void setValue(int field, Value value);
  bool pendingChanged() const { return pendingChanged_; }
  void post();    // nothing in browse state
  void cancel();  // nothing in browse state
  // Drops a pending insert; otherwise removes the current row from the
  // table. StoreError when there is no row.
  void deleteRow();
  // Posts a changed pending row, drops an unchanged one.
  void settle();

  // Events.
  using Handler = std::function<void(Cursor&)>;
  int subscribe(CursorEvent event, Handler handler);
  void unsubscribe(int subscription);

 private:
  struct Lookup {
    LookupField def;
    int keyField = 0;
    std::vector<int> codeKey;
    int resultField = 0;
  };
  struct Link {
    Cursor* master = nullptr;
    std::vector<int> masterFields;  // view positions in the master
    std::vector<int> fields;        // table fields here
    std::string key;                // master key the rows were read for
    bool masterHasRow = false;
  };

  int tableField(std::string_view name) const;  // StoreError when unknown
  int tableField(int viewField) const;
  void rebuildViewFields();
  // Re-reads the rows shown; keeps the current row when it is still shown.
  void refresh();
  void onTableChange(const TableChange& change);
  void onMasterEvent();
  std::string masterKey(bool& hasRow) const;
  void placeAt(int position);
  void fire(CursorEvent event);
  void postPending();
  // The current row's value of a table field: from the pending buffer in
  // edit and insert states, null when there is no row.
  Value currentValue(int tableField) const;
  // The code table's value for `code` (null when it holds no such code).
  Value lookedUp(const Lookup& lookup, Value code) const;

  std::shared_ptr<Table> table_;
  int tableListener_ = 0;
  RowFilter filter_;
  std::vector<std::pair<int, bool>> order_;  // table field, descending
  Link link_;
  std::vector<Lookup> lookups_;
  std::vector<int> viewFields_;   // >= 0 table field, < 0 lookup -(i + 1)
  std::vector<Cursor*> details_;  // cursors linked to this one

  std::vector<RowId> rows_;
  int position_ = -1;
  bool bof_ = true;
  bool eof_ = true;

  CursorState state_ = CursorState::kBrowse;
  Row pending_;
  bool pendingChanged_ = false;
  bool posting_ = false;

  std::vector<std::tuple<int, CursorEvent, Handler>> handlers_;
  int nextHandler_ = 1;
};

}  // namespace tessaline::store
