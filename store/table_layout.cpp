#include "store/table_layout.h"

#include <string>

#include "cds/cds_packet.h"

namespace tessaline::store {

void FitToLayout(Table& table, const std::vector<FieldDef>& layout) {
  // The file's fields that stand where the layout has them.
  std::size_t leading = 0;
  while (leading < layout.size() && static_cast<int>(leading) < table.fieldCount() &&
         table.fieldIndex(layout[leading].name) == static_cast<int>(leading))
    ++leading;
  if (leading == layout.size()) return;
  if (static_cast<int>(leading) == table.fieldCount()) {
    table.appendFields({layout.begin() + static_cast<std::ptrdiff_t>(leading), layout.end()});
    return;
  }
  // Fields elsewhere than the layout has them still serve the program, which
  // reads them by name; a missing one does not.
  for (const FieldDef& field : layout)
    if (table.fieldIndex(field.name) < 0)
      throw CdsError("table " + table.name() + " (" + table.path().string() + ") has no field " + field.name);
}

}  // namespace tessaline::store
