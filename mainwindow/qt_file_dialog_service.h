#pragma once
// The file dialogs shown with Qt.

#include <QString>
#include <QStringList>

#include "common/file_dialog_service.h"

class QWidget;

namespace tessaline {

class QtFileDialogService : public FileDialogService {
 public:
  explicit QtFileDialogService(QWidget* parent) : parent_(parent) {}

  std::optional<std::filesystem::path> OpenFile(const OpenFileRequest& request) override;
  std::optional<std::filesystem::path> SaveFile(const SaveFileRequest& request) override;
  std::optional<TypedChoice> OpenFileOfType(const TypedOpenRequest& request) override;
  std::filesystem::path DesktopFolder() const override;

 private:
  QString StartFolder(const std::string& filter, const std::filesystem::path& proposed) const;

  QWidget* parent_;
};

// "caption|*.a;*.b" as Qt writes a name filter: "caption (*.a *.b)".
QString QtNameFilter(const std::string& filter);
// "caption|*.a|caption|b.c" as Qt's name filters, one per file type.
QStringList QtNameFilters(const std::string& filter);

}  // namespace tessaline
