#include "mainwindow/qt_file_dialog_service.h"

#include <QFileDialog>
#include <QStandardPaths>

#include <algorithm>

namespace tessaline {

QString QtNameFilter(const std::string& filter) {
  const QString text = QString::fromStdString(filter);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0) return text;
  QString patterns = text.mid(bar + 1);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return text.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.push_back(QtNameFilter((parts[i] + QLatin1Char('|') + parts[i + 1]).toStdString()));
  return filters;
}

std::optional<std::filesystem::path> QtFileDialogService::SaveFile(const SaveFileRequest& request) {
  QFileDialog dialog(parent_, QString::fromStdString(request.title), QString::fromStdString(request.folder.string()),
                     QtNameFilter(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<TypedChoice> QtFileDialogService::OpenFileOfType(const TypedOpenRequest& request) {
  QFileDialog dialog(parent_, QString::fromStdString(request.title), QString::fromStdString(request.folder.string()));
  const QStringList filters = QtNameFilters(request.filter);
  dialog.setNameFilters(filters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The type selected when the user confirmed, not the one of an earlier visit.
  const int type = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
  return TypedChoice{std::filesystem::path(dialog.selectedFiles().front().toStdString()), type};
}

std::optional<std::filesystem::path> QtFileDialogService::OpenFile(const OpenFileRequest& request) {
  const QString chosen =
      QFileDialog::getOpenFileName(parent_, QString::fromStdString(request.title),
                                   QString::fromStdString(request.folder.string()), QtNameFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::filesystem::path QtFileDialogService::DesktopFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

}  // namespace tessaline
