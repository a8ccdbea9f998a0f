/*
 * Keeps each driver class's library state in a function-local static LoadedLibrary. Every instance
 * of a class therefore shares one loaded library and one cache of resolved entries. A driver's
 * constructor loads its library. Each operation builds its command line into command_line_ with
 * TCmdOpt and then calls the library's command entry through RunCommand. Listing calls go to the
 * open, close and find entries by name. TArj32 reuses the LHA code and swaps only its state and
 * entry-name prefix; TZip32 spreads its work over two libraries; TTgz32 is TTar32 plus a
 * compression switch.
 */
#include "archive/archivers.h"

#include <filesystem>

#include "archive/archiver_error.h"
#include "archive/cmd_opt.h"

namespace tessaline::archive {
namespace {

// LHA and ARJ keep separate states, so unloading one leaves the other loaded.
LoadedLibrary& LhaState() {
  static LoadedLibrary state;
  return state;
}
LoadedLibrary& ArjState() {
  static LoadedLibrary state;
  return state;
}
// UNZIP32.DLL and LMZIP32.DLL each have a state of their own, and TZip32 may have either or both
// loaded.
LoadedLibrary& UnzipState() {
  static LoadedLibrary state;
  return state;
}
LoadedLibrary& LmzipState() {
  static LoadedLibrary state;
  return state;
}
LoadedLibrary& CabState() {
  static LoadedLibrary state;
  return state;
}
LoadedLibrary& TarState() {
  static LoadedLibrary state;
  return state;
}

// Drops the driver's reference and the cached entries, so the next LoadDll fetches the library
// from the registry again. Because the state is shared, this affects every instance of the class.
void Forget(LoadedLibrary& state) {
  state.library.reset();
  state.resolved.clear();
}

// Quoted archive, folder, file list and UserFileList: how every command line ends.
void AddTail(TCmdOpt& cmd, const std::string& archive, const FileList* files, const std::string& folder,
             const TArchiverOptions& options) {
  cmd.AddQuoted("", archive);
  cmd.AddFolder("", folder);
  if (files != nullptr) cmd.AddList("", *files);
  // UserFileList text always comes last, after the archive, the folder and any explicit files.
  cmd.AddText(options.UserFileList);
}

// The switches the ZIP and CAB command lines share.
void AddZipCabSwitches(TCmdOpt& cmd, const TArchiverOptions& options, const std::string& no_dialog) {
  // c == 1 writes "-o" and x == 0 writes "-j"; any other value, -1 included, writes nothing.
  if (options.c == 1) cmd.AddText("-o");
  // The no-dialog switch text differs by format: ZIP passes "--i" and CAB passes "-i".
  if (options.n == 1) cmd.AddText(no_dialog);
  if (options.x == 0) cmd.AddText("-j");
  // UserOptions follows the fixed switches and comes before the archive name.
  cmd.AddText(options.UserOptions);
}

}  // namespace

// ---- TArchiver ----

ArchiveHandle TArchiver::OpenArchive(WindowHandle, const std::string&, std::uint32_t) { return 0; }
void TArchiver::CloseArchive(ArchiveHandle) {}
// For a driver that does not override them, CloseArchive does nothing and both find calls return
// -1 (result::kNoMoreMembers), so a listing loop stops at its first call.
int TArchiver::FindFirst(ArchiveHandle, const std::string&, IndividualInfo&) { return -1; }
int TArchiver::FindNext(ArchiveHandle, IndividualInfo&) { return -1; }
// Any driver that does not override Delete throws kDeleteUnsupported; TLha32 is the only one that
// overrides it with a real command.
int TArchiver::Delete(WindowHandle, const std::string&, const FileList*, const TArchiverOptions&) {
  throw EArchiver(message::kDeleteUnsupported);
}

void TArchiver::LoadInto(LoadedLibrary& state, const std::string& file_name, const char* missing) {
  // If the library is already loaded nothing is done, so a second driver of the same class reuses
  // the first one's library.
  if (state.library) return;
  state.library = ArchiverLibraries::Load(file_name);
  // Only the library's presence is checked here; a missing entry shows up later, when Resolve
  // first asks for it.
  if (!state.library) throw EArchiver(missing);
}

template <typename T>
const T& TArchiver::Resolve(LoadedLibrary& state, const std::string& name) {
  // Looks in the cache first, so a resolved entry is not looked up in the library again until
  // Forget clears the cache.
  auto it = state.resolved.find(name);
  if (it == state.resolved.end()) {
    const Entry* entry = state.library->Find(name);
    // An entry of the wrong shape counts as missing, the same as an absent one. state.library must
    // already be loaded, since it is dereferenced here.
    if (entry == nullptr || !std::holds_alternative<T>(*entry))
      throw EArchiver(message::EntryMissing(state.library->FullPath(), name));
    // The Entry is copied into the cache, so removing it from the library afterwards does not
    // affect a driver that has already resolved it. std::map keeps the returned reference valid
    // across later insertions, until Forget clears the map.
    it = state.resolved.emplace(name, *entry).first;
  }
  return std::get<T>(it->second);
}

int TArchiver::RunCommand(LoadedLibrary& state, const std::string& entry, WindowHandle window) {
  // No output buffer is given (null, size 0), so the library's text output is not captured; the
  // caller sees only the result code.
  return Resolve<CommandEntry>(state, entry)(window, command_line_, nullptr, 0);
}

// ---- TLha32 ----

TLha32::TLha32() { TLha32::LoadDll(); }
// State() and Prefix() are virtual so that TArj32 runs every LHA method below against its own
// library and entry names.
LoadedLibrary& TLha32::State() { return LhaState(); }
void TLha32::LoadDll() { LoadInto(LhaState(), "UNLHA32.DLL", message::kLhaLibraryNeeded); }
void TLha32::UnloadDll() { Forget(LhaState()); }

ArchiveHandle TLha32::OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) {
  // The entry name is the prefix plus the operation: "Unlha" + "OpenArchive" gives
  // "UnlhaOpenArchive", and for TArj32 it is "UnarjOpenArchive".
  return Resolve<OpenEntry>(State(), Prefix() + "OpenArchive")(window, file_name, mode);
}
void TLha32::CloseArchive(ArchiveHandle handle) { Resolve<CloseEntry>(State(), Prefix() + "CloseArchive")(handle); }
int TLha32::FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) {
  return Resolve<FindFirstEntry>(State(), Prefix() + "FindFirst")(handle, wildcard, &info);
}
int TLha32::FindNext(ArchiveHandle handle, IndividualInfo& info) {
  return Resolve<FindNextEntry>(State(), Prefix() + "FindNext")(handle, &info);
}

void TLha32::MakeCommandLine(const std::string& command, const std::string& archive, std::string& out,
                             const FileList* files, const std::string& folder, const TArchiverOptions& o) {
  TCmdOpt cmd;
  // "-+" always starts the switch text.
  cmd.AddText("-+");
  // Switches are written in this fixed order, each with its option's value; the tables only pair a
  // switch name with its field.
  const std::pair<const char*, int> first[] = {{"a", o.a}, {"c", o.c}, {"d", o.d}, {"e", o.e}, {"f", o.f}, {"h", o.h},
                                               {"i", o.i}, {"l", o.l}, {"m", o.m}, {"n", o.n}, {"o", o.o}, {"p", o.p},
                                               {"r", o.r}, {"s", o.s}, {"t", o.t}, {"u", o.u}};
  for (const auto& [name, value] : first) cmd.AddNumber(name, value);
  // w is written as a folder, between the first number group and x.
  cmd.AddFolder("w", o.w);
  const std::pair<const char*, int> second[] = {{"x", o.x},   {"y", o.y},   {"z", o.z},   {"jc", o.jc},
                                                {"jd", o.jd}, {"je", o.je}, {"jf", o.jf}, {"jh", o.jh},
                                                {"ji", o.ji}, {"jm", o.jm}, {"jn", o.jn}};
  for (const auto& [name, value] : second) cmd.AddNumber(name, value);
  cmd.AddQuoted("jo", o.jo);
  cmd.AddQuoted("job", o.job);
  const std::pair<const char*, int> third[] = {{"jp", o.jp}, {"jr", o.jr}, {"jss", o.jss}, {"jw", o.jw}};
  for (const auto& [name, value] : third) cmd.AddNumber(name, value);
  // jx is a list of texts, not a number.
  cmd.AddList("jx", o.jx);
  const std::pair<const char*, int> fourth[] = {
      {"jyc", o.jyc}, {"jyd", o.jyd}, {"jyk", o.jyk}, {"jyn", o.jyn}, {"jyo", o.jyo}};
  for (const auto& [name, value] : fourth) cmd.AddNumber(name, value);
  cmd.AddQuoted("jz", o.jz);
  const std::pair<const char*, int> fifth[] = {{"ga", o.ga}, {"gd", o.gd}, {"ge", o.ge}, {"gf", o.gf}, {"gj", o.gj},
                                               {"gm", o.gm}, {"gn", o.gn}, {"go", o.go}, {"gp", o.gp}, {"gr", o.gr},
                                               {"gs", o.gs}, {"gu", o.gu}, {"gw", o.gw}};
  for (const auto& [name, value] : fifth) cmd.AddNumber(name, value);
  cmd.AddText(o.UserOptions);
  AddTail(cmd, archive, files, folder, o);
  // The command word is put in front of the switch text, with nothing added between them here.
  out = command + cmd.Text();
}

int TLha32::Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                    const TArchiverOptions& options) {
  // The command word picks the operation: x extracts, u adds, d deletes and s makes a
  // self-extracting archive. The command entry itself is named by the prefix alone, "Unlha" or
  // "Unarj".
  MakeCommandLine("x", archive, command_line_, files, folder, options);
  return RunCommand(State(), Prefix(), window);
}

int TLha32::Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                const TArchiverOptions& options) {
  MakeCommandLine("u", archive, command_line_, files, folder, options);
  return RunCommand(State(), Prefix(), window);
}

int TLha32::Delete(WindowHandle window, const std::string& archive, const FileList* files,
                   const TArchiverOptions& options) {
  // Deletion passes an empty folder.
  MakeCommandLine("d", archive, command_line_, files, "", options);
  return RunCommand(State(), Prefix(), window);
}

int TLha32::MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) {
  // No file list and no folder are passed, so the line holds only the switches and the archive
  // name.
  MakeCommandLine("s", archive, command_line_, nullptr, "", options);
  return RunCommand(State(), Prefix(), window);
}

// ---- TArj32 ----

TArj32::TArj32() : TLha32(NoLoad{}) { TArj32::LoadDll(); }
LoadedLibrary& TArj32::State() { return ArjState(); }
// Called from the TArj32 constructor, which passes NoLoad to TLha32 so that an ARJ driver never
// loads UNLHA32.DLL.
void TArj32::LoadDll() { LoadInto(ArjState(), "UNARJ32J.DLL", message::kArjLibraryNeeded); }
void TArj32::UnloadDll() { Forget(ArjState()); }

int TArj32::Extract(WindowHandle, const std::string& archive, const FileList* files, const std::string& folder,
                    const TArchiverOptions& options) {
  MakeCommandLine("x", archive, command_line_, files, folder, options);
  // The window argument is dropped, so the ARJ command always runs with a null window.
  return RunCommand(State(), Prefix(), nullptr);
}
// ARJ only extracts: adding, deleting and making a self-extracting archive each throw with their
// own message.
int TArj32::Add(WindowHandle, const std::string&, const FileList*, const std::string&, const TArchiverOptions&) {
  throw EArchiver(message::kArjPackUnsupported);
}
int TArj32::Delete(WindowHandle, const std::string&, const FileList*, const TArchiverOptions&) {
  throw EArchiver(message::kDeleteUnsupported);
}
int TArj32::MakeSfx(WindowHandle, const std::string&, const TArchiverOptions&) {
  throw EArchiver(message::kArjSfxUnsupported);
}

// ---- TZip32 ----

TZip32::TZip32() { TZip32::LoadDll(); }

void TZip32::LoadDll() {
  // If either library is already loaded nothing is retried, so a ZIP library registered later is
  // not picked up until UnloadDll runs.
  if (UnzipState().library || LmzipState().library) return;
  UnzipState().library = ArchiverLibraries::Load("UNZIP32.DLL");
  LmzipState().library = ArchiverLibraries::Load("LMZIP32.DLL");
  // Fails only when neither library is found. With just UNZIP32.DLL present, the driver extracts
  // and lists but Add throws kZipPackLibraryNeeded.
  if (!UnzipState().library && !LmzipState().library) throw EArchiver(message::kZipLibraryNeeded);
}

void TZip32::UnloadDll() {
  Forget(UnzipState());
  Forget(LmzipState());
}

template <typename T>
const T& TZip32::ListingEntry(const std::string& suffix) {
  // LMZIP32.DLL wins for listing; its entry names use "Unzip", while UNZIP32.DLL's use "UnZip".
  if (LmzipState().library) return Resolve<T>(LmzipState(), "Unzip" + suffix);
  return Resolve<T>(UnzipState(), "UnZip" + suffix);
}

ArchiveHandle TZip32::OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) {
  return ListingEntry<OpenEntry>("OpenArchive")(window, file_name, mode);
}
void TZip32::CloseArchive(ArchiveHandle handle) { ListingEntry<CloseEntry>("CloseArchive")(handle); }
int TZip32::FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) {
  return ListingEntry<FindFirstEntry>("FindFirst")(handle, wildcard, &info);
}
int TZip32::FindNext(ArchiveHandle handle, IndividualInfo& info) {
  return ListingEntry<FindNextEntry>("FindNext")(handle, &info);
}

void TZip32::MakeCommandLine(const std::string& command, const std::string& archive, std::string& out,
                             const FileList* files, const std::string& folder, const TArchiverOptions& options) {
  TCmdOpt cmd;
  AddZipCabSwitches(cmd, options, "--i");
  AddTail(cmd, archive, files, folder, options);
  out = command + cmd.Text();
}

int TZip32::Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                    const TArchiverOptions& options) {
  MakeCommandLine("-x", archive, command_line_, files, folder, options);
  // Extraction prefers UNZIP32.DLL, the reverse of listing: with both loaded, an archive is listed
  // through LMZIP32.DLL but extracted through UNZIP32.DLL.
  if (UnzipState().library) return RunCommand(UnzipState(), "UnZip", window);
  return RunCommand(LmzipState(), "Unzip", window);
}

int TZip32::Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                const TArchiverOptions& options) {
  if (!LmzipState().library) throw EArchiver(message::kZipPackLibraryNeeded);
  std::error_code ec;
  // Deletes the old archive first and ignores any error, so "-ru" writes a fresh archive instead
  // of updating the existing one.
  std::filesystem::remove(archive, ec);
  TArchiverOptions quiet = options;
  // Works on a copy with n = 0, so the no-dialog switch is never written when packing; the
  // caller's options are left untouched.
  quiet.n = 0;
  MakeCommandLine("-ru", archive, command_line_, files, folder, quiet);
  return RunCommand(LmzipState(), "Zip", window);
}

int TZip32::MakeSfx(WindowHandle, const std::string&, const TArchiverOptions&) {
  throw EArchiver(message::kZipSfxUnsupported);
}

// ---- TCab32 ----

TCab32::TCab32() { TCab32::LoadDll(); }
void TCab32::LoadDll() { LoadInto(CabState(), "CAB32.DLL", message::kCabLibraryNeeded); }
void TCab32::UnloadDll() { Forget(CabState()); }

ArchiveHandle TCab32::OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) {
  return Resolve<OpenEntry>(CabState(), "CabOpenArchive")(window, file_name, mode);
}
void TCab32::CloseArchive(ArchiveHandle handle) { Resolve<CloseEntry>(CabState(), "CabCloseArchive")(handle); }
int TCab32::FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) {
  return Resolve<FindFirstEntry>(CabState(), "CabFindFirst")(handle, wildcard, &info);
}
int TCab32::FindNext(ArchiveHandle handle, IndividualInfo& info) {
  return Resolve<FindNextEntry>(CabState(), "CabFindNext")(handle, &info);
}

void TCab32::MakeCommandLine(const std::string& command, const std::string& archive, std::string& out,
                             const FileList* files, const std::string& folder, const TArchiverOptions& options) {
  TCmdOpt cmd;
  AddZipCabSwitches(cmd, options, "-i");
  AddTail(cmd, archive, files, folder, options);
  out = command + cmd.Text();
}

int TCab32::Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                    const TArchiverOptions& options) {
  std::error_code ec;
  // Makes the name absolute before building the command; if that fails, ec is set and the name is
  // used as given.
  const std::filesystem::path full = std::filesystem::absolute(archive, ec);
  MakeCommandLine("-x", ec ? archive : full.string(), command_line_, files, folder, options);
  return RunCommand(CabState(), "Cab", window);
}

// No CAB writer exists among our libraries: the CAB32.DLL we carry only
// reads, so packing reports the library as missing.
int TCab32::Add(WindowHandle, const std::string&, const FileList*, const std::string&, const TArchiverOptions&) {
  throw EArchiver(message::kCabLibraryNeeded);
}

int TCab32::MakeSfx(WindowHandle window, const std::string& archive, const TArchiverOptions& options) {
  // Writes "-f" with no files or folder, so the line holds only the switches and the archive name.
  MakeCommandLine("-f", archive, command_line_, nullptr, "", options);
  return RunCommand(CabState(), "Cab", window);
}

// ---- TTar32 / TTgz32 ----

TTar32::TTar32() { TTar32::LoadDll(); }
void TTar32::LoadDll() { LoadInto(TarState(), "tar32.dll", message::kTarLibraryNeeded); }
// TTar32 and TTgz32 share TarState, so unloading either one unloads both.
void TTar32::UnloadDll() { Forget(TarState()); }

ArchiveHandle TTar32::OpenArchive(WindowHandle window, const std::string& file_name, std::uint32_t mode) {
  return Resolve<OpenEntry>(TarState(), "TarOpenArchive")(window, file_name, mode);
}
void TTar32::CloseArchive(ArchiveHandle handle) { Resolve<CloseEntry>(TarState(), "TarCloseArchive")(handle); }
int TTar32::FindFirst(ArchiveHandle handle, const std::string& wildcard, IndividualInfo& info) {
  return Resolve<FindFirstEntry>(TarState(), "TarFindFirst")(handle, wildcard, &info);
}
int TTar32::FindNext(ArchiveHandle handle, IndividualInfo& info) {
  return Resolve<FindNextEntry>(TarState(), "TarFindNext")(handle, &info);
}

void TTar32::MakeCommandLine(const std::string& command, const std::string& archive, std::string& out,
                             const FileList* files, const std::string& folder, const TArchiverOptions& o) {
  TCmdOpt cmd;
  // a > 0 writes "-AH", a == 0 writes "-I", and -1 writes neither.
  if (o.a > 0) cmd.AddText("-AH");
  if (o.a == 0) cmd.AddText("-I");
  if (o.n > 0) cmd.AddText("--display-dialog=0");
  // o < 1 includes the unset -1, so "-g" is written unless o is 1 or more.
  if (o.o < 1) cmd.AddText("-g");
  // p and x are written as numeric switches whose names end in "=".
  cmd.AddNumber("-check-all-path=", o.p);
  cmd.AddNumber("-use-directory=", o.x);
  // Only TTgz32 reports Compressed; it then adds "-z6" unless z is 1 or more.
  if (Compressed() && o.z < 1) cmd.AddText("-z6");
  cmd.AddText(o.UserOptions);
  // An empty archive name leaves out "-f" entirely, and an empty folder likewise leaves out "-o".
  if (!archive.empty()) {
    cmd.AddText("-f");
    cmd.AddQuoted("", archive);
  }
  if (!folder.empty()) {
    cmd.AddText("-o");
    cmd.AddFolder("", folder);
  }
  if (files != nullptr) cmd.AddList("", *files);
  cmd.AddText(o.UserFileList);
  out = command + cmd.Text();
}

int TTar32::Extract(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                    const TArchiverOptions& options) {
  // Extract uses "x" and Add uses "c"; both call the "Tar" command entry.
  MakeCommandLine("x", archive, command_line_, files, folder, options);
  return RunCommand(TarState(), "Tar", window);
}

int TTar32::Add(WindowHandle window, const std::string& archive, const FileList* files, const std::string& folder,
                const TArchiverOptions& options) {
  MakeCommandLine("c", archive, command_line_, files, folder, options);
  return RunCommand(TarState(), "Tar", window);
}

int TTar32::MakeSfx(WindowHandle, const std::string&, const TArchiverOptions&) {
  throw EArchiver(message::kUnsupportedType);
}

}  // namespace tessaline::archive
