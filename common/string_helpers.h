#pragma once
// Small CP932 text helpers shared by the entry pages, the preview and export.

#include <string>
#include <string_view>

namespace tessaline {

// Replaces every occurrence of `from` that starts on a character boundary,
// left to right without overlap.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Blanks, tabs and double quotation marks as the tokens "spacespacespace",
// "tabtabtab" and "dabdabdab" (restore = false), or back (restore = true).
std::string ProtectBlanks(std::string_view text, bool restore);

// The text without the characters a file name cannot hold (eleven
// single-byte and their eleven full-width forms).
std::string StripFileNameChars(std::string_view text);

// A run of final CR LF line breaks reduced to one.
std::string TrimTrailingLineBreaks(std::string_view text);

// Equal but for the letter case of ASCII letters (table, field and file names).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Bytes 0x00-0x20 removed from both ends (full-width blanks stay).
std::string_view TrimBlanks(std::string_view text);

// Nothing but blanks (half- and full-width), tabs and line breaks: a text
// that says nothing, however many of them it holds.
bool IsBlankText(std::string_view text);

// trim(a) + trim(separator) + trim(b) when both trimmed parts are non-empty,
// otherwise the empty text.
std::string JoinIfBoth(std::string_view a, std::string_view b, std::string_view separator);

}  // namespace tessaline
