#include "dialogs/contact_placement.h"

#include <algorithm>

#include "store/cursor.h"

namespace tessaline {

namespace {

constexpr const char* kPosition = "SALES_ORDER_OTHER";
constexpr const char* kId = "REC_ID";
constexpr double kNewContact = 9999;  // a new contact's position until it is placed

double PositionAt(const store::Cursor& contacts, int row) {
  double position = 0;
  contacts.valueAt(row, contacts.fieldIndex(kPosition)).asNumber(position);
  return position;
}

void SetPosition(store::Cursor& contacts, double position) {
  contacts.setValue(kPosition, store::Value(position));
  contacts.post();
}

// The position between the contact counted `n` (from 1) and the next one;
// 0 (before all) when there is no such contact.
double PositionAfter(const store::Cursor& contacts, int n) {
  if (n < 1 || n > contacts.rowCount()) return 0;
  const double position = PositionAt(contacts, n - 1);
  if (n == contacts.rowCount()) return position + 1;
  return (position + PositionAt(contacts, n)) / 2;
}

// Above every other contact that has a position; 1 when none has.
double PositionAtEnd(const store::Cursor& contacts, const store::Value& id) {
  double largest = 0;
  const int idField = contacts.fieldIndex(kId);
  for (int row = 0; row < contacts.rowCount(); ++row) {
    if (contacts.valueAt(row, idField) == id) continue;
    if (contacts.valueAt(row, contacts.fieldIndex(kPosition)).isEmpty()) continue;
    largest = std::max(largest, PositionAt(contacts, row));
  }
  return largest + 1;
}

// 1 … n in list order. The negative pass first keeps every value distinct
// from those not yet renumbered, so the order never changes on the way.
void Renumber(store::Cursor& contacts) {
  const int n = contacts.rowCount();
  for (int row = 0; row < n; ++row) {
    contacts.moveTo(row);
    SetPosition(contacts, row - n);
  }
  for (int row = n - 1; row >= 0; --row) {
    contacts.moveTo(row);
    SetPosition(contacts, row + 1);
  }
}

}  // namespace

void PlaceContact(store::Cursor& contacts, const ContactPlace& place) {
  if (contacts.isEmpty(kPosition)) contacts.setValue(kPosition, store::Value(kNewContact));
  const store::Value id = contacts.value(kId);
  double position = 0;
  if (place.target) {
    contacts.post();
    position = PositionAfter(contacts, *place.target - (place.before ? 1 : 0));
  } else {
    contacts.value(kPosition).asNumber(position);
    if (position == kNewContact) position = PositionAtEnd(contacts, id);
    contacts.post();
  }
  contacts.locate({kId}, {id});
  SetPosition(contacts, position);
  Renumber(contacts);
  contacts.locate({kId}, {id});
}

}  // namespace tessaline
