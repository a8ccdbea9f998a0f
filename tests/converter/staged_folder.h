#pragma once
// A program folder for converter tests: Temp/ holding the empty table files
// the main program copies there before it starts the converter.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cds/field.h"
#include "store/table.h"

namespace tessaline::test {

// The ten tables the converter fills.
const std::vector<std::string>& ConvertedTables();

// An empty table file of `table` in `folder` with the store's layout, or
// with `fields` when given.
void WriteEmptyTable(const std::filesystem::path& folder, const std::string& table,
                     std::vector<store::FieldDef> fields = {});

// Temp/ of `programFolder` with an empty file for each converted table.
void WriteStagedTables(const std::filesystem::path& programFolder);

// File name -> bytes, for every file of the folder.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// The rows of a table file, each as its field texts by field name.
std::vector<std::map<std::string, std::string>> TableRows(const std::filesystem::path& file, const std::string& table);

// A folder under the system's temporary folder named after the running
// test, removed first.
std::filesystem::path FreshTestFolder(const std::string& prefix);

}  // namespace tessaline::test
