#pragma once
// The converter's messages to the user (UTF-8).

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline::converter {

// A legacy file of a data version the conversion does not accept; names the
// version read from the file.
std::string VersionMessage(std::int32_t version);

// A file whose header holds no data version of the older system.
std::string NotLegacyFileMessage(std::string_view fileName);

// A legacy file that ends inside its header or inside the record its header
// announces.
std::string BrokenFileMessage(std::string_view fileName);

// A staged table file of Temp/ that cannot be opened; `detail` is the
// store's own account.
std::string StagedTableOpenMessage(std::string_view fileName, std::string_view detail);

// A staged table without a column the conversion fills.
std::string StagedFieldMissingMessage(std::string_view table, std::string_view field);

// The converted rows could not be written; the staged tables are unchanged.
std::string StagedTablesWriteMessage(std::string_view detail);

// A command line without an absolute legacy file path.
std::string UsageMessage();

}  // namespace tessaline::converter
