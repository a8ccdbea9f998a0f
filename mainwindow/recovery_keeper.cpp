#include "mainwindow/recovery_keeper.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QTabWidget>

#include "mainwindow/dossier_lifecycle.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/picture_files.h"
#include "store/store_files.h"
#include "store/value_ops.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"

namespace tessaline {
namespace {

// The text a focused control holds that has not reached its field yet.
std::optional<store::UnwrittenText> UnwrittenTextOf(QWidget* focus) {
  const auto take = [](const auto* control) -> std::optional<store::UnwrittenText> {
    const std::optional<std::string> bytes = control->unwrittenBytes();
    if (!bytes || control->cursor() == nullptr) return std::nullopt;
    return store::UnwrittenText{control->cursor(), control->link().fieldName(), *bytes};
  };
  if (const auto* edit = qobject_cast<DBEdit*>(focus)) return take(edit);
  if (const auto* memo = qobject_cast<DBMemo*>(focus)) return take(memo);
  return std::nullopt;
}

bool IsUserChange(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(TFrmMain& form, store::TDM1& data, DossierLifecycle& lifecycle)
    : form_(form), data_(data) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (changed_ && DossierOpen() && form_.PostButtonEnabled()) TakeSnapshot();
  });
  lifecycle.SetHooks({[this] { Opening(); }, [this] { Stored(); }, [this] { Discarded(); }});
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) WriteNow();
  });
  // The desktop ends the session: the state must be on the disk before it goes on.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { WriteLast(); }, Qt::DirectConnection);
  qApp->installEventFilter(this);
}

RecoveryKeeper::~RecoveryKeeper() { qApp->removeEventFilter(this); }

bool RecoveryKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserChange(event->type()) && watched->isWidgetType()) Touched();
  return QObject::eventFilter(watched, event);
}

bool RecoveryKeeper::DossierOpen() const {
  return !form_.OnListPage() && form_.RecordTypeIndex() != TFrmMain::kNoDossier;
}

void RecoveryKeeper::Touched() {
  changed_ = true;
  if (timer_.isActive()) return;
  const qint64 since = sinceSnapshot_.isValid() ? sinceSnapshot_.elapsed() : kIntervalMs;
  timer_.start(static_cast<int>(std::max<qint64>(0, kIntervalMs - since)));
}

void RecoveryKeeper::WriteNow(bool waitForDisk) {
  if (changed_ && DossierOpen() && form_.PostButtonEnabled()) TakeSnapshot();
  if (waitForDisk) writer_.Wait();
}

void RecoveryKeeper::WriteLast() {
  changed_ = true;
  WriteNow(true);
}

void RecoveryKeeper::TakeSnapshot() {
  timer_.stop();
  changed_ = false;
  sinceSnapshot_.start();
  store::RecoveryState state;
  // What the controls hold: the steps' texts first, the focused control's last.
  std::vector<store::UnwrittenText> unwritten = form_.StepList().UnwrittenTexts();
  // The control focused in the main window keeps its text also while another
  // window (a dialog) is the active one.
  for (QWidget* focus : {form_.focusWidget(), QApplication::focusWidget()})
    if (auto typed = UnwrittenTextOf(focus)) unwritten.push_back(std::move(*typed));
  state.rows = store::OpenDossierRows(data_, unwritten);
  state.regNo = store::FieldText(store::FirstRowValue(state.rows, "NT_TBL_MAIN", "REG_NO"));
  state.newDossier = form_.RecordTypeIndex() == TFrmMain::kNewDossier;
  state.title = store::FieldText(store::FirstRowValue(state.rows, "NT_TBL_MAIN", "TECH_TITLE"));
  state.writtenAt = store::LocalTimeStamp();
  state.page = form_.PageControl()->currentWidget()->objectName().toStdString();
  state.saveState = form_.PostButtonEnabled();
  state.storedDigest = storedDigest_;
  const std::filesystem::path file = store::RecoveryFilePath(data_.folder().Store(), state.regNo, state.newDossier);
  // A new dossier stored meanwhile goes by its number from now on.
  if (!file_.empty() && file_ != file) writer_.Remove(file_);
  file_ = file;
  writer_.Write(file, std::move(state));
  if (const std::string failure = writer_.TakeFailure(); !failure.empty())
    std::fprintf(stderr, "recovery file not written: %s\n", failure.c_str());
}

void RecoveryKeeper::RemoveFile() {
  timer_.stop();
  changed_ = false;
  if (file_.empty()) return;
  if (!writer_.Remove(file_)) std::fprintf(stderr, "recovery file not removed: %s\n", file_.string().c_str());
  file_.clear();
}

void RecoveryKeeper::Opening() {
  RemoveFile();
  recovered_.reset();
  // What the store holds of the dossier about to open (Edit; a new one has
  // nothing stored and its digest goes unused).
  storedDigest_ = data_.main().isEmpty() ? std::string()
                                         : store::RowsDigest(store::StoredDossierRows(
                                               data_, data_.main().fieldText("REG_NO")));
}

void RecoveryKeeper::Stored() {
  RemoveFile();
  recovered_.reset();
  storedDigest_ = store::RowsDigest(store::StoredDossierRows(data_, data_.main().fieldText("REG_NO")));
}

void RecoveryKeeper::Discarded() {
  if (recovered_) {
    // The recovered rows go; the tables hold again what they held before.
    store::ReplaceDossierRows(data_, recovered_->regNo, recovered_->rowsBefore);
    if (recovered_->rowsBefore.front().rows.empty()) DeleteDossierPictures(data_.folder().Images(), recovered_->regNo);
    recovered_.reset();
  }
  RemoveFile();
}

void RecoveryKeeper::Recovered(RecoveredDossier dossier) {
  storedDigest_ = dossier.storedDigest;
  const std::filesystem::path from = dossier.file;
  recovered_ = std::move(dossier);
  changed_ = true;
  TakeSnapshot();
  writer_.Wait();
  // The file it came from goes only once this run's file holds the state.
  if (from != file_ && writer_.TakeFailure().empty()) store::RemoveRecoveryFile(from);
}

}  // namespace tessaline
