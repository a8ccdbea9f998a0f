#pragma once
// The check of a picture slot before a save: a slot with a title must have
// its copy in Images/, within the size and width limits. The failure sends
// the user to the slot's select button on the summary page.

#include <filesystem>
#include <optional>
#include <string_view>

#include "dossier/check_chain.h"

namespace tessaline::store {

// The message when a chosen or stored picture is too wide (UTF-8).
inline constexpr const char* kPictureTooWide = "画像の幅が大きすぎます。\r\n600ﾋﾟｸｾﾙ以内にしてください。";

// Nothing when the slot `letter` has no title or its copy `file` (in
// `images`) passes. `slotScroll` is the scroll position that shows the
// slot: the failure sends the user there, whichever the slot.
std::optional<CheckFailure> PictureSlotCheck(const std::filesystem::path& images, char letter, std::string_view title,
                                             std::string_view file, int slotScroll);

}  // namespace tessaline::store
