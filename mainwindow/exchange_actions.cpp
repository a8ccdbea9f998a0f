/*
 * Builds the service bundles for each export or import call. They use the message service, the
 * dialog service that the shared pointer holds at the moment of the call, and the required-items
 * check or converter currently set.
 */
#include "mainwindow/exchange_actions.h"

#include "exchange/import_dossier.h"
#include "mainwindow/qt_converter_starter.h"

namespace tessaline {

ExchangeActions::ExchangeActions(MessageService& messages, FileDialogService*& dialogs)
    : messages_(messages),
      dialogs_(dialogs),
      qtConverter_(std::make_unique<QtConverterStarter>()),
      converter_(qtConverter_.get()) {}

ExchangeActions::~ExchangeActions() = default;

void ExchangeActions::ActExportExecute(store::TDM1& dm) {
  exchange::ExportServices services{messages_, *dialogs_, requiredItemsMissing_};
  exchange::ExportCurrentDossier(dm, services);
}

void ExchangeActions::ActImportExecute(store::TDM1& dm) {
  exchange::ImportServices services{messages_, *dialogs_, *converter_};
  exchange::ImportWithDialog(dm, services, importFolder_);
}

}  // namespace tessaline
