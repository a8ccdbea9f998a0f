#include "common/text_width.h"

#include <array>
#include <cstdint>

#include "common/sjis.h"

namespace tessaline {
namespace {

// Full-width forms of the half-width katakana 0xA1-0xDD (index byte - 0xA1):
// plain, voiced (0 = none) and semi-voiced (0 = none) CP932 codes.
struct KanaForms {
  std::uint16_t plain;
  std::uint16_t voiced;
  std::uint16_t semiVoiced;
};

constexpr std::array<KanaForms, 0xDD - 0xA1 + 1> kKana = {{
    {0x8142, 0, 0},            // ｡ 。
    {0x8175, 0, 0},            // ｢ 「
    {0x8176, 0, 0},            // ｣ 」
    {0x8141, 0, 0},            // ､ 、
    {0x8145, 0, 0},            // ･ ・
    {0x8392, 0, 0},            // ｦ ヲ
    {0x8340, 0, 0},            // ｧ ァ
    {0x8342, 0, 0},            // ｨ ィ
    {0x8344, 0, 0},            // ｩ ゥ
    {0x8346, 0, 0},            // ｪ ェ
    {0x8348, 0, 0},            // ｫ ォ
    {0x8383, 0, 0},            // ｬ ャ
    {0x8385, 0, 0},            // ｭ ュ
    {0x8387, 0, 0},            // ｮ ョ
    {0x8362, 0, 0},            // ｯ ッ
    {0x815B, 0, 0},            // ｰ ー
    {0x8341, 0, 0},            // ｱ ア
    {0x8343, 0, 0},            // ｲ イ
    {0x8345, 0x8394, 0},       // ｳ ウ ヴ
    {0x8347, 0, 0},            // ｴ エ
    {0x8349, 0, 0},            // ｵ オ
    {0x834A, 0x834B, 0},       // ｶ カ ガ
    {0x834C, 0x834D, 0},       // ｷ キ ギ
    {0x834E, 0x834F, 0},       // ｸ ク グ
    {0x8350, 0x8351, 0},       // ｹ ケ ゲ
    {0x8352, 0x8353, 0},       // ｺ コ ゴ
    {0x8354, 0x8355, 0},       // ｻ サ ザ
    {0x8356, 0x8357, 0},       // ｼ シ ジ
    {0x8358, 0x8359, 0},       // ｽ ス ズ
    {0x835A, 0x835B, 0},       // ｾ セ ゼ
    {0x835C, 0x835D, 0},       // ｿ ソ ゾ
    {0x835E, 0x835F, 0},       // ﾀ タ ダ
    {0x8360, 0x8361, 0},       // ﾁ チ ヂ
    {0x8363, 0x8364, 0},       // ﾂ ツ ヅ
    {0x8365, 0x8366, 0},       // ﾃ テ デ
    {0x8367, 0x8368, 0},       // ﾄ ト ド
    {0x8369, 0, 0},            // ﾅ ナ
    {0x836A, 0, 0},            // ﾆ ニ
    {0x836B, 0, 0},            // ﾇ ヌ
    {0x836C, 0, 0},            // ﾈ ネ
    {0x836D, 0, 0},            // ﾉ ノ
    {0x836E, 0x836F, 0x8370},  // ﾊ ハ バ パ
    {0x8371, 0x8372, 0x8373},  // ﾋ ヒ ビ ピ
    {0x8374, 0x8375, 0x8376},  // ﾌ フ ブ プ
    {0x8377, 0x8378, 0x8379},  // ﾍ ヘ ベ ペ
    {0x837A, 0x837B, 0x837C},  // ﾎ ホ ボ ポ
    {0x837D, 0, 0},            // ﾏ マ
    {0x837E, 0, 0},            // ﾐ ミ
    {0x8380, 0, 0},            // ﾑ ム
    {0x8381, 0, 0},            // ﾒ メ
    {0x8382, 0, 0},            // ﾓ モ
    {0x8384, 0, 0},            // ﾔ ヤ
    {0x8386, 0, 0},            // ﾕ ユ
    {0x8388, 0, 0},            // ﾖ ヨ
    {0x8389, 0, 0},            // ﾗ ラ
    {0x838A, 0, 0},            // ﾘ リ
    {0x838B, 0, 0},            // ﾙ ル
    {0x838C, 0, 0},            // ﾚ レ
    {0x838D, 0, 0},            // ﾛ ロ
    {0x838F, 0, 0},            // ﾜ ワ
    {0x8393, 0, 0},            // ﾝ ン
}};

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// The single byte a full-width code becomes, or 0 when it stays two bytes.
constexpr unsigned char HalfWidthOf(unsigned lead, unsigned trail) {
  if (lead == 0x82) {
    if (trail >= 0x4F && trail <= 0x58) return static_cast<unsigned char>(trail - 0x1F);  // ０-９
    if (trail >= 0x60 && trail <= 0x79) return static_cast<unsigned char>(trail - 0x1F);  // Ａ-Ｚ
    if (trail >= 0x81 && trail <= 0x9A) return static_cast<unsigned char>(trail - 0x20);  // ａ-ｚ
    return 0;
  }
  if (lead != 0x81) return 0;
  switch (trail) {
    case 0x40:
      return ' ';
    case 0x43:
      return ',';
    case 0x44:
      return '.';
    case 0x46:
      return ':';
    case 0x47:
      return ';';
    case 0x48:
      return '?';
    case 0x49:
      return '!';
    case 0x4F:
      return '^';
    case 0x5E:
      return '/';
    case 0x62:
      return '|';
    case 0x65:
    case 0x66:
    case 0x8C:
      return '\'';
    case 0x67:
    case 0x68:
    case 0x8D:
      return '"';
    case 0x69:
      return '(';
    case 0x6A:
      return ')';
    case 0x6D:
      return '[';
    case 0x6E:
      return ']';
    case 0x6F:
      return '{';
    case 0x70:
      return '}';
    case 0x7B:
      return '+';
    case 0x7C:
      return '-';
    case 0x81:
    case 0xAC:
      return '=';
    case 0x83:
      return '<';
    case 0x84:
      return '>';
    case 0x8F:
      return 0x5C;
    case 0x90:
      return '$';
    case 0x93:
      return '%';
    case 0x94:
      return '#';
    case 0x95:
      return '&';
    case 0x96:
      return '*';
    case 0x97:
      return '@';
    default:
      return 0;
  }
}

void AppendCode(std::string& out, std::uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

std::string NormalizeWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (IsSjisLeadByte(b)) {
      if (i + 1 >= n) {
        out.push_back(static_cast<char>(b));
        break;
      }
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (const unsigned char half = HalfWidthOf(b, trail); half != 0) {
        out.push_back(static_cast<char>(half));
      } else {
        out.append(text.substr(i, 2));
      }
      i += 2;
    } else if (b >= 0xA1 && b <= 0xDD) {
      const KanaForms& forms = kKana[b - 0xA1];
      const int next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : -1;
      if (next == kVoicedMark || next == kSemiVoicedMark) {
        // A letter without the marked form keeps its plain form; the mark is dropped.
        const std::uint16_t marked = next == kVoicedMark ? forms.voiced : forms.semiVoiced;
        AppendCode(out, marked != 0 ? marked : forms.plain);
        i += 2;
      } else {
        AppendCode(out, forms.plain);
        i += 1;
      }
    } else {
      out.push_back(static_cast<char>(b));
      i += 1;
    }
  }
  return out;
}

}  // namespace tessaline
