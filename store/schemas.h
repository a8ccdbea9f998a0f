#pragma once
// The layouts of every table of the store in one place: field order, types
// and sizes. Rows are copied between files of different versions by field
// position, so a later version may only append fields at the end.

#include <string>
#include <string_view>
#include <vector>

#include "cds/field.h"

namespace tessaline::store {

struct TableSchema {
  std::string name;
  std::vector<FieldDef> fields;
};

// The thirteen dossier tables, in the order the templates are copied.
const std::vector<TableSchema>& DossierTableSchemas();
// The code tables shipped beside the program.
const std::vector<TableSchema>& CodeTableSchemas();
// Any table of the two lists by name; throws std::out_of_range.
const TableSchema& SchemaOf(std::string_view table);

// A second cursor over a dossier table, set up when the store opens.
struct ViewDefinition {
  std::string name;
  std::string base;
  std::string filter;
  std::string master;     // table whose current row the view follows
  std::string linkField;  // same name in master and view
  std::string order;      // field names separated by ";"
};
const std::vector<ViewDefinition>& ViewDefinitions();

// A display field whose value comes from a code table.
struct LookupDefinition {
  std::string table;       // the dossier table whose cursors show it
  std::string name;        // the display field's name
  std::string afterField;  // it stands right after this field
  std::string keyField;    // field of `table` holding the code
  std::string codeTable;
  std::string codeKey;      // field of `codeTable` matched against the code
  std::string resultField;  // field of `codeTable` shown
};
const std::vector<LookupDefinition>& LookupDefinitions();

}  // namespace tessaline::store
