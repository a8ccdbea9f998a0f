#include "mainwindow/qt_file_dialog_service.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace tessaline {

QString QtNameFilter(const std::string& filter) {
  const QString text = QString::fromStdString(filter);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return text;
  QString patterns = text.mid(bar + 1);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return text.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<std::filesystem::path> QtFileDialogService::OpenFile(const OpenFileRequest& request) {
  const QString chosen =
      QFileDialog::getOpenFileName(parent_, QString::fromStdString(request.title),
                                   QString::fromStdString(request.folder.string()), QtNameFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtFileDialogService::SaveFile(const SaveFileRequest& request) {
  const QString proposed = QString::fromStdString((request.folder / request.fileName).string());
  const QString chosen = QFileDialog::getSaveFileName(parent_, QString::fromStdString(request.title), proposed,
                                                      QtNameFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::filesystem::path QtFileDialogService::DesktopFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

}  // namespace tessaline
