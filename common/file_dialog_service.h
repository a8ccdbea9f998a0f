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
  std::string filter;            // "caption|*.a"
  std::filesystem::path folder;  // where the dialog opens
  std::string fileName;          // proposed name (UTF-8)
  std::string defaultExtension;  // added when the user types a name without one
  friend bool operator==(const SaveFileRequest&, const SaveFileRequest&) = default;
};

// An open dialog offering several file types: "caption|patterns" pairs
// joined by "|"; the answer tells which type was selected (0-based).
struct TypedOpenRequest {
  std::string title;
  std::string filter;  // "caption|*.a|caption|name.b"
  std::filesystem::path folder;
  std::string fileName;
  friend bool operator==(const TypedOpenRequest&, const TypedOpenRequest&) = default;
};

struct TypedChoice {
  std::filesystem::path file;
  int type = 0;
  friend bool operator==(const TypedChoice&, const TypedChoice&) = default;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The file the user confirmed; nothing when the dialog was cancelled.
  virtual std::optional<std::filesystem::path> OpenFile(const OpenFileRequest& request) = 0;
  // The name the user confirmed (with the default extension added when he
  // gave none); nothing when cancelled.
  virtual std::optional<std::filesystem::path> SaveFile(const SaveFileRequest& request) = 0;
  // The file confirmed and the file type selected when confirming.
  virtual std::optional<TypedChoice> OpenFileOfType(const TypedOpenRequest& request) = 0;
  // The user's desktop folder.
  virtual std::filesystem::path DesktopFolder() const = 0;
};

}  // namespace tessaline
