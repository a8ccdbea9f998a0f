#include "mainwindow/qt_file_dialog_service.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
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

namespace {

// Each kind of file, told by the dialog's filter, has the folder where the
// user last chose one; it is kept across starts.
QString FolderKey(const std::string& filter) {
  return QStringLiteral("FileDialogs/") + QString::fromStdString(filter).section(QLatin1Char('|'), 0, 0);
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void RememberFolder(const std::string& filter, const QString& chosenFile) {
  QSettings().setValue(FolderKey(filter), QFileInfo(chosenFile).absolutePath());
}

}  // namespace

// Where the dialog opens: the folder proposed, unless that is only the
// desktop (no particular place) and the user has chosen this kind of file
// somewhere that still exists.
QString QtFileDialogService::StartFolder(const std::string& filter, const std::filesystem::path& proposed) const {
  if (proposed != DesktopFolder()) return QString::fromStdString(proposed.string());
  const QString remembered = QSettings().value(FolderKey(filter)).toString();
  if (IsFolder(remembered)) return remembered;
  // Pictures are looked for first where the desktop keeps them.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const bool picturesOnly = QString::fromStdString(filter).contains(QStringLiteral("*.jpg"));
  return picturesOnly && IsFolder(pictures) ? pictures : QString::fromStdString(proposed.string());
}

std::optional<std::filesystem::path> QtFileDialogService::SaveFile(const SaveFileRequest& request) {
  QFileDialog dialog(parent_, QString::fromStdString(request.title), StartFolder(request.filter, request.folder),
                     QtNameFilter(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  RememberFolder(request.filter, dialog.selectedFiles().front());
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<TypedChoice> QtFileDialogService::OpenFileOfType(const TypedOpenRequest& request) {
  QFileDialog dialog(parent_, QString::fromStdString(request.title), StartFolder(request.filter, request.folder));
  const QStringList filters = QtNameFilters(request.filter);
  dialog.setNameFilters(filters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The type selected when the user confirmed, not the one of an earlier visit.
  const int type = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
  RememberFolder(request.filter, dialog.selectedFiles().front());
  return TypedChoice{std::filesystem::path(dialog.selectedFiles().front().toStdString()), type};
}

std::optional<std::filesystem::path> QtFileDialogService::OpenFile(const OpenFileRequest& request) {
  const QString chosen = QFileDialog::getOpenFileName(parent_, QString::fromStdString(request.title),
                                                      StartFolder(request.filter, request.folder),
                                                      QtNameFilter(request.filter));
  if (chosen.isEmpty()) return std::nullopt;
  RememberFolder(request.filter, chosen);
  return std::filesystem::path(chosen.toStdString());
}

// The desktop where there is one, else the documents or the home folder: a
// dialog never opens on a folder that is not there.
std::filesystem::path QtFileDialogService::DesktopFolder() const {
  for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (IsFolder(folder)) return folder.toStdString();
  }
  return QDir::homePath().toStdString();
}

}  // namespace tessaline
