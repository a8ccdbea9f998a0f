/*
 * Encodes UTF-8 text line by line into CP932 with CR LF endings, collecting each line that cannot
 * be encoded rather than stopping at the first one.
 */
#include "data/shipped_text.h"

#include "common/cp932_codec.h"

namespace tessaline {

ShippedText ConvertToShippedText(std::string_view utf8) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());

  ShippedText result;
  std::size_t lineNumber = 0;
  while (!utf8.empty()) {
    ++lineNumber;
    const std::size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    // Without a further LF, the rest is the last line, and it still gets CR LF below.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);

    const Cp932Encoded encoded = Utf8ToCp932(line);
    if (!encoded.ok()) {
      result.unmappable.push_back({lineNumber, encoded.unmappable});
      continue;
    }
    result.cp932 += encoded.bytes;
    result.cp932 += "\r\n";
  }
  return result;
}

}  // namespace tessaline
