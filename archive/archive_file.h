#pragma once
// TArchiveFile: an archive's file name, its type and its switches, with the
// driver of that type. Export packs through it and import extracts through it:
//
//   TArchiveFile archive;
//   archive.SetFileName(path);          // ".lzh": the LHA driver, loaded at once
//   archive.Options().n = 1;
//   archive.Options().x = 0;            // export; import sets x = 1
//   archive.PackFiles(window, "", &patterns);      // or ExtractFiles(nullptr, folder, nullptr)

#include <memory>
#include <string>

#include "archive/archivers.h"

namespace tessaline::archive {

enum TArchiverType { atLha = 0, atZip = 1, atCab = 2, atArj = 3, atTar = 4, atTgz = 5, atNone = 6, atAutoDetect = 7 };

// By the extension, letter case ignored; a ".exe" is probed with each
// library's open entry (LHA, ZIP, CAB, ARJ) and counts for the first that
// accepts it. Anything else is atNone.
TArchiverType DetectArchiverType(const std::string& file_name);

class TArchiveFile {
 public:
  TArchiveFile();
  ~TArchiveFile();
  TArchiveFile(const TArchiveFile&) = delete;
  TArchiveFile& operator=(const TArchiveFile&) = delete;

  const std::string& FileName() const { return file_name_; }
  // Sets the type detected from the name first, then stores the name.
  void SetFileName(const std::string& file_name);

  TArchiverOptions& Options() { return *options_; }

  TArchiverType ArchiverType() const { return type_; }
  // Creates the type's driver (loading its library); atNone changes nothing.
  void SetArchiverType(TArchiverType type);

  // The library's result code; the command line is kept in LastCommandLine().
  int ExtractFiles(WindowHandle window, const std::string& folder, const FileList* files);
  int PackFiles(WindowHandle window, const std::string& base_folder, const FileList* files);

  const std::string& LastCommandLine() const { return last_command_line_; }

 private:
  std::string file_name_;
  std::unique_ptr<TArchiverOptions> options_;
  TArchiverType type_ = atAutoDetect;
  std::unique_ptr<TArchiver> driver_;
  std::string last_command_line_;
};

}  // namespace tessaline::archive
