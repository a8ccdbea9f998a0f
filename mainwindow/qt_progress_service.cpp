/*
 * Shows a wait as a busy cursor and a progress dialog created on the first Waiting call; both stay
 * until WaitOver removes them.
 */
#include "mainwindow/qt_progress_service.h"

#include <QApplication>
#include <QProgressDialog>

namespace tessaline {

namespace {
// A wait shorter than this shows only the busy cursor.
constexpr int kDialogAfterMs = 300;
}  // namespace

QtProgressService::QtProgressService(QWidget* parent) : parent_(parent) {}

// Ending with a wait still shown restores the cursor pushed for it.
QtProgressService::~QtProgressService() {
  if (dialog_) WaitOver();
}

void QtProgressService::Waiting(const std::string& text, int done, int total) {
  if (!dialog_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(text), QString(), 0, total, parent_);
    dialog_->setObjectName(QStringLiteral("WaitProgress"));
    dialog_->setWindowTitle(QStringLiteral("Tessaline"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(kDialogAfterMs);
    // Reaching the maximum neither hides nor resets the dialog; only WaitOver ends it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  dialog_->setMaximum(total);
  dialog_->setValue(done);
  // Lets the dialog paint while the waiting work runs on this thread.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressService::WaitOver() {
  if (!dialog_) return;
  dialog_.reset();
  QApplication::restoreOverrideCursor();
}

}  // namespace tessaline
