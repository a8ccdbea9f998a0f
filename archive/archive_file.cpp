/*
 * Picks the archive driver for a file and runs pack or extract through it. DetectArchiverType maps
 * the extension to a type, and probes a ".exe" by opening it with each candidate driver in turn.
 * TArchiveFile keeps the name, the chosen type with its driver, and the switches. Each operation
 * hands the name and switches to the driver and keeps the command line the driver built.
 * ExtractFiles needs a driver to exist already, while PackFiles still tries detection once if no
 * type was ever set.
 */
#include "archive/archive_file.h"

#include <filesystem>

#include "archive/archiver_error.h"

namespace tessaline::archive {
namespace {

// The mode passed to the library's open entry while probing; the returned handle is only tested
// for zero and then closed again.
constexpr std::uint32_t kProbeMode = 0x800002;

// Only ASCII A-Z are lowered, so ".LZH" becomes ".lzh" and any other byte stays as it is.
std::string LowerExtension(const std::string& file_name) {
  std::string ext = std::filesystem::path(file_name).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// Builds one new driver per call; its constructor loads its library and throws EArchiver when that
// library is not registered. atNone and atAutoDetect have no driver and give nullptr.
std::unique_ptr<TArchiver> MakeDriver(TArchiverType type) {
  switch (type) {
    case atLha:
      return std::make_unique<TLha32>();
    case atZip:
      return std::make_unique<TZip32>();
    case atCab:
      return std::make_unique<TCab32>();
    case atArj:
      return std::make_unique<TArj32>();
    case atTar:
      return std::make_unique<TTar32>();
    case atTgz:
      return std::make_unique<TTgz32>();
    default:
      return nullptr;
  }
}

// Building the driver sits inside the try, so a library that cannot be loaded counts as no match
// instead of ending detection.
bool OpensAs(TArchiverType type, const std::string& full_path) {
  try {
    std::unique_ptr<TArchiver> driver = MakeDriver(type);
    const ArchiveHandle handle = driver->OpenArchive(nullptr, full_path, kProbeMode);
    if (handle == 0) return false;
    driver->CloseArchive(handle);
    return true;
  } catch (const EArchiver&) {
    return false;  // a missing library or entry is no match
  }
}

}  // namespace

TArchiverType DetectArchiverType(const std::string& file_name) {
  const std::string ext = LowerExtension(file_name);
  if (ext == ".arj") return atArj;
  if (ext == ".cab") return atCab;
  if (ext == ".zip") return atZip;
  if (ext == ".lzh") return atLha;
  if (ext == ".tar") return atTar;
  if (ext == ".z" || ext == ".gz" || ext == ".tgz" || ext == ".taz") return atTgz;
  if (ext == ".exe") {
    std::error_code ec;
    // Errors go into ec instead of being thrown.
    const std::string full = std::filesystem::absolute(file_name, ec).string();
    // The order decides ties: a file that both the LHA and ZIP libraries open counts as atLha, and
    // ARJ is tried last.
    for (TArchiverType type : {atLha, atZip, atCab, atArj})
      if (OpensAs(type, full)) return type;
  }
  return atNone;
}

TArchiveFile::TArchiveFile() : file_name_(kNotSet), options_(std::make_unique<TArchiverOptions>()) {}

TArchiveFile::~TArchiveFile() = default;

void TArchiveFile::SetFileName(const std::string& file_name) {
  // Detection runs before the name is stored, so if the driver cannot be built the exception
  // leaves the old name in place; a name detected as atNone keeps the previous driver and type.
  SetArchiverType(DetectArchiverType(file_name));
  file_name_ = file_name;
}

void TArchiveFile::SetArchiverType(TArchiverType type) {
  // atNone leaves driver_ and type_ unchanged; atAutoDetect goes on to MakeDriver, gets nullptr
  // and throws kUnsupportedType.
  if (type == atNone) return;
  std::unique_ptr<TArchiver> driver = MakeDriver(type);
  if (!driver) throw EArchiver(message::kUnsupportedType);
  // Assigned only after construction succeeded, so a failed load keeps the earlier driver.
  driver_ = std::move(driver);
  type_ = type;
}

int TArchiveFile::ExtractFiles(WindowHandle window, const std::string& folder, const FileList* files) {
  if (!driver_) throw EArchiver(message::kUnknownFormat);
  const int code = driver_->Extract(window, file_name_, files, folder, *options_);
  // Copied only when Extract returns normally; a throwing driver leaves the previous command line.
  last_command_line_ = driver_->CommandLine();
  return code;
}

int TArchiveFile::PackFiles(WindowHandle window, const std::string& base_folder, const FileList* files) {
  // type_ is still atAutoDetect only when no driver has been set since construction; a name that
  // detected as atNone fails again here with kUnknownFormat.
  if (type_ == atAutoDetect) SetArchiverType(DetectArchiverType(file_name_));
  if (!driver_) throw EArchiver(message::kUnknownFormat);
  const int code = driver_->Add(window, file_name_, files, base_folder, *options_);
  last_command_line_ = driver_->CommandLine();
  return code;
}

}  // namespace tessaline::archive
