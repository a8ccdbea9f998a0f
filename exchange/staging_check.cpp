#include "exchange/staging_check.h"

#include "exchange/exchange_messages.h"
#include "exchange/exchange_tables.h"
#include "store/store_files.h"

namespace tessaline::exchange {

std::string CheckStagingFolder(const std::filesystem::path& folder) {
  bool complete = true;
  for (const std::string& file : RequiredStagingFiles())
    complete = complete && !store::FindExistingFile(folder, file).empty();
  if (complete) return {};
  if (!store::FindExistingFile(folder, "NewTech.nt6").empty()) return message::kOlderArchive;
  return message::kNotOurData;
}

}  // namespace tessaline::exchange
