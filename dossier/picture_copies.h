#pragma once
// The copies of the dossiers' pictures in Images/: the limits a picture must
// keep, the name of a slot's copy, the crash-safe copy and setting a copy
// aside as a pending deletion.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaline::store {

// A chosen picture is refused from this size on (185 KB of 1024 bytes) …
inline constexpr std::uintmax_t kChosenPictureLimit = 185 * 1024;
// … and a stored one above this size at the check before a save.
inline constexpr std::uintmax_t kStoredPictureLimit = 185000;
inline constexpr int kPictureWidthLimit = 600;

enum class PictureProblem { kNone, kMissing, kTooLarge, kTooWide, kNotPicture };

// Whether the file's content is a GIF or a JPEG picture whatever it is named:
// a header the size probes can read.
bool IsGifOrJpeg(const std::filesystem::path& file);

// The limits when the user chooses a file: width first, then size, then
// its content, which must be a GIF or a JPEG whatever the file is named.
PictureProblem CheckChosenPicture(const std::filesystem::path& file);
// The check of a slot's copy before a save: missing, then size, then width.
PictureProblem CheckStoredPicture(const std::filesystem::path& file);

// The copy's name: the registration number as stored, the slot letter and
// the chosen file's extension as written ("XXK-000001" 'S' "photo.JPG" →
// "XXK-000001S.JPG").
std::string PictureCopyName(std::string_view regNo, char letter, const std::filesystem::path& chosen);

// Copies `chosen` over `target` through a temporary file, so a failure never
// leaves half a picture under the target's name. The copy is writable.
// False when it could not be made.
bool CopyPicture(const std::filesystem::path& chosen, const std::filesystem::path& target);

// Sets the copy `name` aside as a pending deletion "_" + name; when the slot's
// earlier copy is pending already it stays, and this copy is deleted. False
// when the file could be neither renamed nor deleted.
bool SetPictureAside(const std::filesystem::path& images, const std::string& name);

}  // namespace tessaline::store
