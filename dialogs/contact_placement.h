#pragma once
// Where a contact goes in the dossier's list of contacts (NT_TBL_COMPANY,
// ordered by SALES_ORDER_OTHER) when the contact dialog stores it, and the
// renumbering that leaves the positions 1 … n afterwards.

#include <optional>

namespace tessaline::store {
class Cursor;
}

namespace tessaline {

// The two position boxes: insert before or after the contact shown as
// number `target` in the list. Nothing chosen keeps a stored contact where
// it is and puts a new one at the end.
struct ContactPlace {
  std::optional<int> target;
  bool before = false;
};

// Stores the contact pending in `contacts` (edit or insert state) at its
// place and renumbers the dossier's contacts 1 … n without changing their
// order; the stored contact is the current row afterwards. Writes no file.
void PlaceContact(store::Cursor& contacts, const ContactPlace& place);

}  // namespace tessaline
