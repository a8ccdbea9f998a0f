#pragma once
// What the user knows the entry pages and the checked controls by, for the
// lists of problems (the window's check report, the command line): a page's
// caption as its tab reads, and a control's caption as the page shows the
// way to it — section heading, sub-page, its own label — joined by " ＞ ".
// UTF-8.

#include <string>
#include <string_view>

namespace tessaline {

// Between the parts of a caption.
inline constexpr std::string_view kCaptionSeparator = " ＞ ";

// "名称・分類等" for TbsPattern1 …; empty for a name that is no entry page.
std::string PageCaption(std::string_view page);

// "技術名称" for TECH_TITLE, "問合せ先 ＞ 技術 ＞ 郵便番号" for
// SALES_POST_CODE1 …; empty for a control no check names.
std::string FieldCaption(std::string_view control);

}  // namespace tessaline
