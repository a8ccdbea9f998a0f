#pragma once
// At start, before the list can be used: each recovery file left by a run
// that ended without saving is offered back. Yes opens its dossier with the
// recovered state (save state on, nothing written to the table files until
// the user saves); No asks once more and removes it; a file that cannot be
// read is set aside and the user told where.

#include <string>

#include "common/message_service.h"
#include "dossier/recovery_file.h"

namespace tessaline {

class DossierLifecycle;
class RecoveryKeeper;
class TFrmMain;

// The question's text for a recovered state.
std::string RecoveryQuestion(const store::RecoveryState& state);

// Offers the files left in the store; true when a dossier was opened.
bool OfferRecovery(TFrmMain& form, store::TDM1& data, DossierLifecycle& lifecycle, RecoveryKeeper& keeper,
                   MessageService& messages);

}  // namespace tessaline
