/*
 * Text helpers for the page: line ends normalised to CR LF, HTML escaping byte by byte, and the
 * placeholder syntax the generator searches for.
 */
#include "preview/page_text.h"

#include "common/string_helpers.h"

namespace tessaline::preview {

std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceAll(text, from, to);
}

std::string JoinLinesCrLf(std::string_view text) {
  std::string out;
  // Leaves room for about one added CR per 32 bytes, for text with LF-only line ends.
  out.reserve(text.size() + text.size() / 32);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start)).append("\r\n");
      break;
    }
    out.append(text.substr(start, end - start)).append("\r\n");
    // A CR LF pair counts as one line end. Example: "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n", and a
    // final line end adds no empty line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return out;
}

std::string EscapeHtml(std::string_view text) {
  // None of the four characters is ever the second byte of a CP932
  // character, so a byte-wise walk cannot split one.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Escaping first keeps the inserted <BR> from being escaped; a lone CR or LF is left as it is.
std::string EscapeHtmlWithBreaks(std::string_view text) { return ReplaceAll(EscapeHtml(text), "\r\n", "<BR>"); }

std::string Placeholder(std::string_view name) { return "<%=" + std::string(name) + "%>"; }

}  // namespace tessaline::preview
