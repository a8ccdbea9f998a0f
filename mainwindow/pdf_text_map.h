#pragma once
// The text a PDF viewer copies and searches comes from the ToUnicode map of
// each embedded font: one code point per glyph. Qt's PDF writer gives a glyph
// the lowest code point the font draws with it, and the Japanese fonts draw
// the characters CP932 text reads as (U+FF5E "～", U+FFE0 "￠", U+FFE1 "￡",
// U+FFE2 "￢" …) with the glyphs of their JIS counterparts (U+301C "〜",
// U+00A2 "¢" …), which have the lower code points. The printed page looks
// right, but copying or searching it finds characters that were never typed.

#include <string>

namespace tessaline {

// In the ToUnicode maps of `pdf` (as Qt's PDF writer writes them), each
// glyph's code point that `pageText` does not hold but whose CP932 reading
// (the listed variants) it does hold becomes that reading. Each replacement
// has the same length, so the file's offsets and stream lengths stay valid.
// Ranges of consecutive code points are left alone: CP932 text has no ten
// consecutive characters around these ones.
void MapGlyphsToPageText(std::string& pdf, const std::u32string& pageText);

}  // namespace tessaline
