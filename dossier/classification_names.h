#pragma once
// The names of the five classifications' four levels: the drop-down list
// showing a level's title, the NT_TBL_MAIN field keeping its code and the
// code table it is chosen from. A level offers the entries of its table
// whose codes lie from the parent's code × 100 to that + 99.

#include <string>

namespace tessaline {

inline constexpr int kClassifications = 5;
inline constexpr int kClassificationLevels = 4;

// "Level1", "Level2_3" …
std::string ClassificationListName(int level, int classification);
// "LEVEL1_COMBO", "LEVEL2_COMBO3" …
std::string ClassificationCodeField(int level, int classification);
// NT_STBL_INFO_GRP3, GRP4, GRP5, GRP2 for levels 1 to 4.
const char* ClassificationCodeTable(int level);
// The field of a level's code table holding the shown title.
inline constexpr int kClassificationTitleField = 1;

}  // namespace tessaline
