/*
 * Rewrites glyph code points in place inside the bfrange sections of a PDF's ToUnicode maps.
 * MapGlyphsToPageText walks each section line by line, and MapRangeLine picks out single-glyph
 * entries and bracketed arrays. MapCodePoint replaces a four-digit code point with its CP932
 * variant's decoded one when the page text holds the decoded character but not the given one.
 */
#include "mainwindow/pdf_text_map.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/cp932_variants.h"

namespace tessaline {

namespace {

constexpr std::string_view kRangesBegin = "beginbfrange";
constexpr std::string_view kRangesEnd = "endbfrange";

bool IsHex4(std::string_view text) {
  if (text.size() != 4) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The code point a glyph is given, from the four hex digits at `at`.
void MapCodePoint(std::string& pdf, std::size_t at, const std::u32string& pageText) {
  if (!IsHex4(std::string_view(pdf).substr(at, 4))) return;
  const auto given = static_cast<char32_t>(std::stoul(pdf.substr(at, 4), nullptr, 16));
  const Cp932Variant* variant = FindCp932Variant(given);
  if (variant == nullptr || variant->decoded > 0xFFFF) return;
  // Left as it is when the page really holds the given character, or when it never holds the
  // decoded one. If U+301C's listed variant decodes to U+FF5E and the page holds only "～", then
  // 301C becomes FF5E.
  if (pageText.find(given) != std::u32string::npos || pageText.find(variant->decoded) == std::u32string::npos) return;
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(variant->decoded));
  pdf.replace(at, 4, digits, 4);
}

// One line of a range section: "<first> <last> <code point>" (consecutive
// code points from the first glyph on) or "<first> <last> [<code point> …]".
void MapRangeLine(std::string& pdf, std::size_t begin, std::size_t end, const std::u32string& pageText) {
  const std::string_view line = std::string_view(pdf).substr(begin, end - begin);
  // The fixed layout "<XXXX> <XXXX> " puts the target at offset 14, for example "<0012> <0012>
  // <301C>".
  if (line.size() < 14 || line[0] != '<' || line[5] != '>' || line[7] != '<' || line[12] != '>') return;
  const std::size_t target = begin + 14;
  if (target >= end) return;
  if (pdf[target] == '[') {
    for (std::size_t at = pdf.find('<', target); at != std::string::npos && at < end; at = pdf.find('<', at + 1))
      MapCodePoint(pdf, at + 1, pageText);
  } else if (pdf[target] == '<' && line.substr(1, 4) == line.substr(8, 4)) {
    MapCodePoint(pdf, target + 1, pageText);  // a single glyph
  }
}

}  // namespace

void MapGlyphsToPageText(std::string& pdf, const std::u32string& pageText) {
  for (std::size_t section = pdf.find(kRangesBegin); section != std::string::npos;
       section = pdf.find(kRangesBegin, section)) {
    const std::size_t sectionEnd = pdf.find(kRangesEnd, section);
    // An unterminated section ends the scan, leaving the rest untouched.
    if (sectionEnd == std::string::npos) return;
    std::size_t line = pdf.find('\n', section) + 1;
    while (line < sectionEnd) {
      // The last line may end at the section's end keyword rather than at a newline.
      const std::size_t lineEnd = std::min(pdf.find('\n', line), sectionEnd);
      MapRangeLine(pdf, line, lineEnd, pageText);
      line = lineEnd + 1;
    }
    section = sectionEnd;
  }
}

}  // namespace tessaline
