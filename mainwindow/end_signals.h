#pragma once
// A plain kill (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) ends
// the program with no session manager asking first. The signal handler only
// writes the signal's number into a socket pair; on the user's thread the
// open dossier's state then goes to its recovery file, on the disk before
// the program ends, and the program ends at once with status 0.
//
// It ends without going back through the event loop: open dialogs would
// return answers nobody gave (and a question asked until it is answered
// would be asked forever), and closing would write tables holding a
// half-made edit. The table files stay as the last save left them; what was
// not saved is in the recovery file, offered back at the next start.

#include <QObject>

class QSocketNotifier;

namespace tessaline {

class TFrmMain;

class EndSignals : public QObject {
  Q_OBJECT
 public:
  // Takes the three signals over for `form`'s program (one object a process).
  explicit EndSignals(TFrmMain& form);
  // Gives them back to their default action.
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Arrived();

  TFrmMain& form_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tessaline
