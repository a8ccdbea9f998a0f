#pragma once
// The converter's messages to the user (UTF-8).

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaline::converter {

// A legacy file of a data version the conversion does not accept; names the
// version read from the file.
std::string VersionMessage(std::int32_t version);

// A legacy file that ends inside its header or inside the record its header
// announces.
std::string BrokenFileMessage(std::string_view fileName);

}  // namespace tessaline::converter
