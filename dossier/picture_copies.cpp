/*
 * Checks picture files against the width, size and content limits, names a slot's copy, and writes
 * or sets aside copies in the images folder. The two checks share the private size probe but run
 * their tests in different orders, so the first test that fails decides which problem a file
 * reports. Copies go through an atomic write. Setting a copy aside renames it to an
 * underscore-prefixed name and then flushes the folder.
 */
#include "dossier/picture_copies.h"

#include "common/atomic_file.h"
#include "common/image_size.h"
#include "common/platform.h"
#include "store/store_files.h"

namespace tessaline::store {
namespace fs = std::filesystem;

namespace {

// An unreadable or missing file counts as size 0, so it passes the size tests and the width or
// content probes decide.
std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

bool IsGifOrJpeg(const fs::path& file) {
  const auto readable = [](ImageSize size) { return size.width > 0 && size.height > 0; };
  return readable(GifSize(file)) || readable(JpegSize(file));
}

PictureProblem CheckChosenPicture(const fs::path& file) {
  if (ImageWidth(file) > kPictureWidthLimit) return PictureProblem::kTooWide;
  // The limit itself is refused: a file of exactly 185 × 1024 = 189440 bytes is already too large.
  if (SizeOf(file) >= kChosenPictureLimit) return PictureProblem::kTooLarge;
  if (!IsGifOrJpeg(file)) return PictureProblem::kNotPicture;
  return PictureProblem::kNone;
}

PictureProblem CheckStoredPicture(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return PictureProblem::kMissing;
  // Strictly above: a stored file of exactly 185000 bytes passes.
  if (SizeOf(file) > kStoredPictureLimit) return PictureProblem::kTooLarge;
  if (ImageWidth(file) > kPictureWidthLimit) return PictureProblem::kTooWide;
  return PictureProblem::kNone;
}

std::string PictureCopyName(std::string_view regNo, char letter, const fs::path& chosen) {
  return std::string(regNo) + letter + chosen.extension().string();
}

bool CopyPicture(const fs::path& chosen, const fs::path& target) {
  try {
    WriteFileAtomically(target, ReadWholeFile(chosen));
  } catch (const FileError&) {
    return false;
  }
  return true;
}

bool SetPictureAside(const fs::path& images, const std::string& name) {
  const fs::path copy = images / name;
  MakeWritable(copy);
  std::error_code ec;
  // An earlier pending copy keeps the underscore name and this copy is removed instead; remove
  // returns false for a file already gone.
  if (fs::exists(images / ("_" + name), ec)) return fs::remove(copy, ec) && !ec;
  platform::RenameOver(copy, images / ("_" + name), ec);
  // The flush makes the rename last across a crash; a flush error also makes the result false.
  if (!ec) platform::FlushFolder(images, ec);
  return !ec;
}

}  // namespace tessaline::store
