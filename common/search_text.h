#pragma once
// The form in which the dossier list compares what a user searches for
// with what a dossier holds, so that the ways of writing the same word
// Japanese users mix match each other: the dossier's width convention
// (half-width katakana full-width, full-width letters and digits
// half-width), hiragana as katakana, Latin letters in lower case.

#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

// `cp932` in its search form, as UTF-8 (a search is then a substring test).
std::string SearchForm(std::string_view cp932);

// What the user typed (UTF-8) in its search form; nothing when it holds a
// character CP932 cannot hold (no dossier can contain it).
std::optional<std::string> SearchFormOfTyped(std::string_view utf8);

}  // namespace tessaline
