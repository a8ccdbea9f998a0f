/*
 * Keeps one process-wide registry of archiver libraries, keyed by upper-cased file name. It is
 * filled with the built-in libraries the first time any Load, Register or Remove runs.
 * RestoreBuiltIns refills it and drops whatever was registered or removed since. The same mutex
 * guards the last failure text, which built-in commands set through CommandFailed and callers read
 * back with LastArchiverMessage.
 */
#include "archive/archiver_library.h"

#include <filesystem>
#include <mutex>

#include "archive/archiver_error.h"
#include "archive/builtin_libraries.h"
#include "common/platform.h"

namespace tessaline::archive {
namespace {

// Upper-cases ASCII only, so "tar32.dll" and "TAR32.DLL" land on the same key.
std::string Folded(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<ArchiverLibrary>> libraries;
  bool filled = false;
  std::string last_message;

  void FillWithBuiltIns() {
    // Clearing first means a refill also drops libraries registered later and brings back removed
    // ones.
    libraries.clear();
    for (auto& library : BuiltInLibraries()) libraries[Folded(library->FileName())] = library;
    filled = true;
  }
};

Registry& TheRegistry() {
  // A function-local static, built on first use; the language makes its initialisation
  // thread-safe.
  static Registry registry;
  return registry;
}

}  // namespace

ArchiverLibrary::ArchiverLibrary(std::string file_name, std::map<std::string, Entry> entries)
    : file_name_(std::move(file_name)), entries_(std::move(entries)) {}

std::string ArchiverLibrary::FullPath() const {
  const std::filesystem::path program = platform::RunningExecutable();
  // Falls back to the bare file name when the running program's path comes back empty.
  return (program.empty() ? std::filesystem::path(file_name_) : program.parent_path() / file_name_).string();
}

const Entry* ArchiverLibrary::Find(const std::string& entry_name) const {
  const auto it = entries_.find(entry_name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<ArchiverLibrary> ArchiverLibraries::Load(const std::string& file_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (!r.filled) r.FillWithBuiltIns();
  const auto it = r.libraries.find(Folded(file_name));
  // Hands out shared ownership, so a driver that already holds a library keeps it after Remove.
  return it == r.libraries.end() ? nullptr : it->second;
}

void ArchiverLibraries::Register(std::shared_ptr<ArchiverLibrary> library) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (!r.filled) r.FillWithBuiltIns();
  // A library with the same folded name replaces the one already registered.
  r.libraries[Folded(library->FileName())] = std::move(library);
}

void ArchiverLibraries::Remove(const std::string& file_name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (!r.filled) r.FillWithBuiltIns();
  r.libraries.erase(Folded(file_name));
}

void ArchiverLibraries::RestoreBuiltIns() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.FillWithBuiltIns();
}

std::string LastArchiverMessage() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.last_message;
}

void SetLastArchiverMessage(std::string text) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.last_message = std::move(text);
}

int CommandFailed(int code, std::string text) {
  SetLastArchiverMessage(std::move(text));
  return code;
}

int CommandFailed(const std::exception& failure) {
  // An EArchiver's text passes through unchanged, and any other exception's what() is wrapped in
  // the general message; both return kFailed.
  if (dynamic_cast<const EArchiver*>(&failure) != nullptr) return CommandFailed(result::kFailed, failure.what());
  return CommandFailed(result::kFailed, std::string("書庫の処理中にエラーが発生しました（") + failure.what() + "）。");
}

}  // namespace tessaline::archive
