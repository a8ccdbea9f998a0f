#pragma once
// What the program still tells the user when the store did not open. The
// data module has already said why for a declined restore and a missing
// backup; a backup that failed to open as well is told with its cause.

#include <optional>
#include <string>

#include "common/message_service.h"
#include "store/data_module.h"

namespace tessaline {

std::optional<Message> StartFailureMessage(store::StartResult result, const std::string& detail);

}  // namespace tessaline
