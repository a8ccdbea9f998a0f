#pragma once
// The file dialogs of the system behind one interface: the user interface
// shows them with Qt, tests answer from a script and check what was asked.

#include <filesystem>
#include <optional>
#include <string>

namespace tessaline {

struct OpenFileRequest {
  std::string title;                 // UTF-8; empty: the dialog's own
  std::string filter;                // "caption|*.a;*.b"
  std::filesystem::path folder;      // where the dialog opens
  friend bool operator==(const OpenFileRequest&, const OpenFileRequest&) = default;
};

struct SaveFileRequest {
  std::string title;             // UTF-8; empty: the dialog's own
  std::string filter;            // "caption|*.a;*.b"
  std::filesystem::path folder;  // where the dialog opens
  std::string fileName;          // the name proposed, UTF-8
  friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The file the user confirmed; nothing when the dialog was cancelled.
  virtual std::optional<std::filesystem::path> OpenFile(const OpenFileRequest& request) = 0;
  // The file the user chose to write; nothing when the dialog was cancelled.
  virtual std::optional<std::filesystem::path> SaveFile(const SaveFileRequest& request) = 0;
  // The user's desktop folder.
  virtual std::filesystem::path DesktopFolder() const = 0;
};

}  // namespace tessaline
