#pragma once
// The main window's export and import actions (`ActExport`, `ActImport`)
// over the core's export and import, with the folder the import dialog
// remembers for the program run.

#include <filesystem>
#include <memory>

#include "common/converter_starter.h"
#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "exchange/export_dossier.h"

namespace tessaline {

namespace store {
class TDM1;
}

class ExchangeActions {
 public:
  ExchangeActions(MessageService& messages, FileDialogService*& dialogs);
  ~ExchangeActions();

  // The required-item check of the open dossier (none until one is given).
  void SetRequiredItemsCheck(exchange::RequiredItemsCheck check) { requiredItemsMissing_ = std::move(check); }
  // The converter (QProcess unless replaced).
  void SetConverterStarter(ConverterStarter& starter) { converter_ = &starter; }

  // Export of the selected dossier. The caller disables the save commands
  // afterwards, whatever the outcome (the version stamps were posted).
  void ActExportExecute(store::TDM1& dm);
  void ActImportExecute(store::TDM1& dm);

 private:
  MessageService& messages_;
  FileDialogService*& dialogs_;
  exchange::RequiredItemsCheck requiredItemsMissing_;
  std::unique_ptr<ConverterStarter> qtConverter_;
  ConverterStarter* converter_;
  std::filesystem::path importFolder_;  // the folder of the last file chosen for import
};

}  // namespace tessaline
