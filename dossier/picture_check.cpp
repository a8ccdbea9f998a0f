#include "dossier/picture_check.h"

#include <string>

#include "dossier/picture_copies.h"

namespace tessaline::store {

namespace {

// The scroll positions after "not found" and after a size or width refusal;
// slots without positions of their own are scrolled to.
struct SlotPlace {
  char letter;
  int scrollMissing;
  int scrollRefused;
};
constexpr int kAtSlot = -2;
constexpr SlotPlace kSlotPlaces[] = {
    {'A', 0, 865},           {'B', 1170, 1784},       {'S', kAtSlot, kAtSlot}, {'T', kAtSlot, kAtSlot},
    {'G', kAtSlot, kAtSlot}, {'H', kAtSlot, kAtSlot}, {'I', kAtSlot, kAtSlot},
};
constexpr const char* kSlotPage = "PageControl2";

}  // namespace

std::optional<CheckFailure> PictureSlotCheck(const std::filesystem::path& images, char letter, std::string_view title,
                                             std::string_view file, int slotScroll) {
  if (title.empty()) return std::nullopt;
  const PictureProblem problem = CheckStoredPicture(images / std::string(file));
  if (problem == PictureProblem::kNone) return std::nullopt;
  int scroll = kAtSlot;
  for (const SlotPlace& place : kSlotPlaces)
    if (place.letter == letter) scroll = problem == PictureProblem::kMissing ? place.scrollMissing : place.scrollRefused;
  if (scroll == kAtSlot) scroll = slotScroll;
  const char* message = problem == PictureProblem::kMissing
                            ? "画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。"
                        : problem == PictureProblem::kTooLarge
                            ? "写真のﾌｧｲﾙｻｲｽﾞが大きすぎます。\r\n185K ﾊﾞｲﾄ以内にしてください。"
                            : kPictureTooWide;
  return CheckFailure{message, kSlotPage, "", scroll, std::string("BtnPICTURE_") + letter};
}

}  // namespace tessaline::store
