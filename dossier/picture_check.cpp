/*
 * Turns the stored-picture check of one slot into a failure the save checks can report. A slot
 * without a title is skipped, and each problem CheckStoredPicture finds picks its own message. The
 * failure names the slot page, the scroll position the caller gives and the slot's select button.
 */
#include "dossier/picture_check.h"

#include <string>

#include "dossier/picture_copies.h"

namespace tessaline::store {

namespace {

constexpr const char* kSlotPage = "PageControl2";

}  // namespace

std::optional<CheckFailure> PictureSlotCheck(const std::filesystem::path& images, char letter, std::string_view title,
                                             std::string_view file, int slotScroll) {
  if (title.empty()) return std::nullopt;
  const PictureProblem problem = CheckStoredPicture(images / std::string(file));
  if (problem == PictureProblem::kNone) return std::nullopt;
  // kMissing and kTooLarge have messages of their own; any other problem the stored check returns
  // (only kTooWide) gets the width message.
  const char* message = problem == PictureProblem::kMissing
                            ? "画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。"
                        : problem == PictureProblem::kTooLarge
                            ? "写真のﾌｧｲﾙｻｲｽﾞが大きすぎます。\r\n185K ﾊﾞｲﾄ以内にしてください。"
                            : kPictureTooWide;
  // The button name appends the slot letter: 'S' gives "BtnPICTURE_S".
  return CheckFailure{message, kSlotPage, "", slotScroll, std::string("BtnPICTURE_") + letter};
}

}  // namespace tessaline::store
