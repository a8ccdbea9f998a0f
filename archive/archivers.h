/*
 * Declares the driver hierarchy. TArchiver fixes the operations every format offers: load and
 * unload its library, list members, build a command line, extract, add, delete and make a
 * self-extracting archive. It also gives defaults for listing and deleting. TLha32 and TArj32
 * share one implementation, told apart by State() and Prefix(); TZip32, TCab32 and TTar32 each
 * have their own, and TTgz32 changes only Compressed(). Each operation leaves its command line in
 * command_line_ for CommandLine() to report.
 */
#pragma once
// The archive drivers: one class per format that loads its library on
// demand, turns a request into the library's command line and calls it.
// Each driver class's library and resolved entry points are shared by the
// whole process: loaded once on first need, each entry looked up once.

#include <memory>
#include <string>
#include <vector>

#include "archive/archiver_library.h"
#include "archive/archiver_options.h"

namespace tessaline::archive {

using FileList = std::vector<std::string>;

// A loaded library and the entries resolved so far.
struct LoadedLibrary {
  // Null until LoadInto succeeds, and null again after Forget.
  std::shared_ptr<ArchiverLibrary> library;
  // Holds entries copied out of the library by name, filled one at a time by Resolve.
  std::map<std::string, Entry> resolved;
};

// TArchiveFile owns drivers through std::unique_ptr<TArchiver>, so the destructor is virtual.
class TArchiver {
 public:
  virtual ~TArchiver() = default;
  // Each constructor calls its own class's LoadDll, so a driver that was built has its library
  // loaded; UnloadDll empties the state for the whole class.
  virtual void LoadDll() = 0;
  virtual void UnloadDll() = 0;
  // Returns 0 when the archive cannot be opened; a nonzero handle goes back through CloseArchive.
  virtual ArchiveHandle OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode);
  virtual void CloseArchive(ArchiveHandle handle);
  // Returns the find entry's result code; the default returns -1, which equals
  // result::kNoMoreMembers.
  virtual int FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info);
  virtual int FindNext(ArchiveHandle handle, IndividualInfo& info);
  // Writes the complete command line into out; the operations pass command_line_ here.
  virtual void MakeCommandLine(const std::string& command, const std::string& archive, std::string& out,
                               const FileList* files, const std::string& folder, const TArchiverOptions& options) = 0;
  // Returns the library's result code; a format that cannot do the operation throws EArchiver
  // instead.
  virtual int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                      const TArchiverOptions& options) = 0;
  virtual int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                  const TArchiverOptions& options) = 0;
  // Not pure: the default throws kDeleteUnsupported.
  virtual int Delete(WindowHandle window, const std::string& archive, const FileList* files,
                     const TArchiverOptions& options);
  virtual int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) = 0;

  // The command line of the last operation.
  const std::string& CommandLine() const { return command_line_; }

 protected:
  // Loads the library into `state` once; `missing` is the failure message.
  static void LoadInto(LoadedLibrary& state, const std::string& file_name, const char* missing);
  // The entry, looked up on its first call; EArchiver when the library lacks it.
  template <typename T>
  static const T& Resolve(LoadedLibrary& state, const std::string& name);
  // Calls the named command entry of state with command_line_, so the line must be built first.
  int RunCommand(LoadedLibrary& state, const std::string& entry, WindowHandle window);

  // Overwritten by each operation's MakeCommandLine before the library runs, so it holds the line
  // even when the command fails.
  std::string command_line_;
};

// The LHA driver, which is also the base of TArj32.
class TLha32 : public TArchiver {
 public:
  TLha32();
  void LoadDll() override;
  void UnloadDll() override;
  ArchiveHandle OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) override;
  void CloseArchive(ArchiveHandle handle) override;
  int FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) override;
  int FindNext(ArchiveHandle handle, IndividualInfo& info) override;
  void MakeCommandLine(const std::string& command, const std::string& archive, std::string& out, const FileList* files,
                       const std::string& folder, const TArchiverOptions& options) override;
  int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
              const TArchiverOptions& options) override;
  int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
          const TArchiverOptions& options) override;
  int Delete(WindowHandle window, const std::string& archive, const FileList* files,
             const TArchiverOptions& options) override;
  int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) override;

 protected:
  // NoLoad selects the constructor that loads nothing; TArj32 uses it so that only its own library
  // is loaded.
  struct NoLoad {};
  explicit TLha32(NoLoad) {}
  // Returns the state holding the library: LhaState here and ArjState in TArj32.
  virtual LoadedLibrary& State();
  // Put in front of entry names; on its own it names the command entry.
  virtual std::string Prefix() const { return "Unlha"; }
};

// Inherits listing and command building from TLha32, while Add, Delete and MakeSfx throw.
class TArj32 : public TLha32 {
 public:
  TArj32();
  void LoadDll() override;
  void UnloadDll() override;
  int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
              const TArchiverOptions& options) override;
  int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
          const TArchiverOptions& options) override;
  int Delete(WindowHandle window, const std::string& archive, const FileList* files,
             const TArchiverOptions& options) override;
  int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) override;

 protected:
  LoadedLibrary& State() override;
  std::string Prefix() const override { return "Unarj"; }
};

// Spreads its work over UNZIP32.DLL and LMZIP32.DLL; Delete keeps the base version, which throws.
class TZip32 : public TArchiver {
 public:
  TZip32();
  void LoadDll() override;
  void UnloadDll() override;
  ArchiveHandle OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) override;
  void CloseArchive(ArchiveHandle handle) override;
  int FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) override;
  int FindNext(ArchiveHandle handle, IndividualInfo& info) override;
  void MakeCommandLine(const std::string& command, const std::string& archive, std::string& out, const FileList* files,
                       const std::string& folder, const TArchiverOptions& options) override;
  int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
              const TArchiverOptions& options) override;
  int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
          const TArchiverOptions& options) override;
  int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) override;

 private:
  // The listing entries come from LMZIP32.DLL when it is loaded (with a
  // small z: "UnzipOpenArchive"), else from UNZIP32.DLL.
  template <typename T>
  const T& ListingEntry(const std::string& suffix);
};

// Lists, extracts and makes self-extracting archives through CAB32.DLL; Add and Delete throw.
class TCab32 : public TArchiver {
 public:
  TCab32();
  void LoadDll() override;
  void UnloadDll() override;
  ArchiveHandle OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) override;
  void CloseArchive(ArchiveHandle handle) override;
  int FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) override;
  int FindNext(ArchiveHandle handle, IndividualInfo& info) override;
  void MakeCommandLine(const std::string& command, const std::string& archive, std::string& out, const FileList* files,
                       const std::string& folder, const TArchiverOptions& options) override;
  int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
              const TArchiverOptions& options) override;
  int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
          const TArchiverOptions& options) override;
  int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) override;
};

// Its library is tar32.dll, whose state TTgz32 shares.
class TTar32 : public TArchiver {
 public:
  TTar32();
  void LoadDll() override;
  void UnloadDll() override;
  ArchiveHandle OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) override;
  void CloseArchive(ArchiveHandle handle) override;
  int FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) override;
  int FindNext(ArchiveHandle handle, IndividualInfo& info) override;
  void MakeCommandLine(const std::string& command, const std::string& archive, std::string& out, const FileList* files,
                       const std::string& folder, const TArchiverOptions& options) override;
  int Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
              const TArchiverOptions& options) override;
  int Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
          const TArchiverOptions& options) override;
  // TAR has no self-extracting form; asking for one fails.
  int MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) override;

 protected:
  // True only in TTgz32.
  virtual bool Compressed() const { return false; }
};

// Uses TTar32's constructor, library state and commands unchanged.
class TTgz32 : public TTar32 {
 protected:
  bool Compressed() const override { return true; }
};

}  // namespace tessaline::archive
