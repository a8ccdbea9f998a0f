#include "widgets/text_guard.h"

#include <algorithm>

#include "common/cp932_codec.h"

namespace tessaline {

namespace {

// CP932 bytes of one character (a code point held in `ch`), 0 when it has none.
int CharBytes(const QString& ch, int lineBreakBytes) {
  if (ch == QLatin1String("\n")) return lineBreakBytes;
  const Cp932Encoded encoded = Utf8ToCp932(ch.toStdString());
  return encoded.ok() ? static_cast<int>(encoded.bytes.size()) : 0;
}

// Length of the character starting at `pos` (2 for a surrogate pair).
int CharLength(const QString& text, int pos) {
  return text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate() ? 2 : 1;
}

}  // namespace

int StoredByteLength(const QString& text, int lineBreakBytes) {
  const Cp932Encoded whole = Utf8ToCp932(text.toStdString());
  if (whole.ok())
    return static_cast<int>(whole.bytes.size()) + static_cast<int>(text.count(u'\n')) * (lineBreakBytes - 1);
  int bytes = 0;
  for (int pos = 0; pos < text.size();) {
    const int length = CharLength(text, pos);
    const int charBytes = CharBytes(text.mid(pos, length), lineBreakBytes);
    bytes += charBytes == 0 ? 2 : charBytes;
    pos += length;
  }
  return bytes;
}

GuardedText GuardTypedText(const QString& before, const QString& after, int caret, int maxBytes, int lineBreakBytes) {
  GuardedText result{after, caret, {}, false};
  // The inserted part: what lies between the common start and the common end.
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  int head = 0;
  while (head < shorter && before.at(head) == after.at(head)) ++head;
  if (head > 0 && after.at(head - 1).isHighSurrogate()) --head;
  int tail = 0;
  while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail)) ++tail;
  if (tail > 0 && after.at(after.size() - tail).isLowSurrogate()) --tail;
  const QString inserted = after.mid(head, after.size() - head - tail);
  if (inserted.isEmpty()) return result;

  const int room =
      maxBytes > 0 ? maxBytes - StoredByteLength(after.left(head) + after.right(tail), lineBreakBytes) : -1;
  QString kept;
  int keptBytes = 0;
  bool cut = false;
  for (int pos = 0; pos < inserted.size();) {
    const int length = CharLength(inserted, pos);
    const QString ch = inserted.mid(pos, length);
    pos += length;
    const int bytes = CharBytes(ch, lineBreakBytes);
    if (bytes == 0) {
      if (result.refused.isEmpty()) result.refused = ch;
      continue;
    }
    if (cut || (room >= 0 && keptBytes + bytes > room)) {
      cut = true;  // what follows a character that does not fit is dropped too
      continue;
    }
    kept += ch;
    keptBytes += bytes;
  }
  if (kept.size() == inserted.size()) return result;
  result.text = after.left(head) + kept + after.right(tail);
  result.caret = head + static_cast<int>(kept.size());
  result.changed = true;
  return result;
}

}  // namespace tessaline
