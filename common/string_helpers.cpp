/*
 * Byte-level CP932 helpers. The ones that look for characters walk the text with SjisCharLength,
 * so a trail byte is never taken for the ASCII character it resembles. ReplaceAll does the work of
 * ProtectBlanks. The other helpers trim, compare and test for blank text with simple scans.
 */
#include "common/string_helpers.h"

#include <algorithm>
#include <array>

#include "common/sjis.h"

namespace tessaline {
namespace {

constexpr std::string_view kSpaceToken = "spacespacespace";
constexpr std::string_view kTabToken = "tabtabtab";
constexpr std::string_view kQuoteToken = "dabdabdab";

// Characters removed from file names: single-byte \ / : , ; * ? " < > | and
// the full-width ￥ ／ ： ， ； ＊ ？ ” ＜ ＞ ｜.
constexpr std::array<std::string_view, 22> kFileNameChars = {
    "\\",       "/",        ":",        ",",        ";",        "*",        "?",        "\"",
    "<",        ">",        "|",        "\x81\x8F", "\x81\x5E", "\x81\x46", "\x81\x43", "\x81\x47",
    "\x81\x96", "\x81\x48", "\x81\x68", "\x81\x83", "\x81\x84", "\x81\x62"};

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match everywhere without advancing, so the text comes back unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A match is tried only where a character starts. On a miss the whole character is copied, so
    // a match never begins inside a trail byte.
    if (text.substr(i, from.size()) == from) {
      out.append(to);
      i += from.size();
    } else {
      const std::size_t len = SjisCharLength(text, i);
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string ProtectBlanks(std::string_view text, bool restore) {
  if (restore) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, kSpaceToken, " "), kTabToken, "\t"), kQuoteToken, "\"");
  }
  return ReplaceAll(ReplaceAll(ReplaceAll(text, " ", kSpaceToken), "\t", kTabToken), "\"", kQuoteToken);
}

std::string StripFileNameChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = SjisCharLength(text, i);
    const std::string_view ch = text.substr(i, len);
    // A lead byte and its trail form one view here, so a full-width entry matches only a whole
    // two-byte character and never half of one.
    if (std::find(kFileNameChars.begin(), kFileNameChars.end(), ch) == kFileNameChars.end()) {
      out.append(ch);
    }
    i += len;
  }
  return out;
}

std::string TrimTrailingLineBreaks(std::string_view text) {
  // This removes one CR LF at a time while two remain at the end: "a\r\n\r\n\r\n" becomes "a\r\n".
  // A single final break stays.
  while (text.size() >= 4 && text.substr(text.size() - 4) == "\r\n\r\n") {
    text.remove_suffix(2);
  }
  return std::string(text);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view TrimBlanks(std::string_view text) {
  // The space and control bytes count as blanks. The unsigned compare keeps bytes 0x80 and above
  // from counting.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string JoinIfBoth(std::string_view a, std::string_view b, std::string_view separator) {
  const std::string_view ta = TrimBlanks(a);
  const std::string_view tb = TrimBlanks(b);
  // If either part is blank the separator is dropped too: (" x ", "", "-") gives "".
  if (ta.empty() || tb.empty()) return {};
  std::string out(ta);
  out.append(TrimBlanks(separator));
  out.append(tb);
  return out;
}

bool IsBlankText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The two-byte full-width blank is skipped as one unit. Any other byte ends the test with
    // false.
    if (c == '\x81' && i + 1 < text.size() && text[i + 1] == '\x40') {
      ++i;  // the full-width blank
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace tessaline
