#pragma once
// Keeps the open dossier's unsaved state in its recovery file while the
// user works: a snapshot at most every two seconds while the save state is
// on and the user changes something, one at once when the program loses
// the focus or the desktop asks it to end. The snapshot is taken on this
// thread (the table engine's) and written on the writer's; typing never
// waits for the disk. The file goes once the dossier's rows are on disk or
// its edits are given up.

#include <filesystem>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "dossier/dossier_rows.h"
#include "dossier/recovery_writer.h"

namespace tessaline {

class DossierLifecycle;
class TFrmMain;

// A dossier opened from a recovery file: what its rows were before, so that
// giving the recovered edits up leaves the tables as they were.
struct RecoveredDossier {
  std::string regNo;
  store::DossierRows rowsBefore;
  std::string storedDigest;
  std::filesystem::path file;  // the recovery file it came from
};

class RecoveryKeeper : public QObject {
  Q_OBJECT
 public:
  // At most this long passes between a change and its snapshot.
  static constexpr int kIntervalMs = 2000;

  RecoveryKeeper(TFrmMain& form, store::TDM1& data, DossierLifecycle& lifecycle);
  ~RecoveryKeeper() override;

  // The user changed something: a snapshot follows within kIntervalMs.
  void Touched();
  // A snapshot now, when something changed since the last one; with
  // `waitForDisk` it is on the disk when this returns.
  void WriteNow(bool waitForDisk = false);
  // The program is about to end: a snapshot now, whether or not the user
  // was seen changing something since the last (a change need not come
  // from a key or a click), on the disk when this returns.
  void WriteLast();
  // The dossier opened from a recovery file: its state goes to this run's
  // file at once, then the file it came from goes.
  void Recovered(RecoveredDossier dossier);
  // The file of the open dossier, empty while none is kept.
  const std::filesystem::path& File() const { return file_; }
  // Waits until every snapshot handed over is on the disk.
  void WaitForDisk() { writer_.Wait(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Opening();
  void Stored();
  void Discarded();
  void TakeSnapshot();
  void RemoveFile();
  bool DossierOpen() const;

  TFrmMain& form_;
  store::TDM1& data_;
  store::RecoveryWriter writer_;
  QTimer timer_;
  QElapsedTimer sinceSnapshot_;
  bool changed_ = false;
  std::string storedDigest_;  // of the stored rows the open dossier's edit started from
  std::optional<RecoveredDossier> recovered_;
  std::filesystem::path file_;
};

}  // namespace tessaline
