#pragma once
// What the user may type into a text control: only characters that CP932
// can hold, and no more bytes than the control's limit. The guard looks at
// what one edit put into the text (typing, pasting, dropping) and keeps the
// rest of the text as it was.

#include <QString>

namespace tessaline {

// Bytes the text takes when stored: its CP932 bytes, with each "\n"
// counted as `lineBreakBytes` (2 where the field keeps CR LF). Characters
// without a CP932 form count as 2.
int StoredByteLength(const QString& text, int lineBreakBytes = 1);

struct GuardedText {
  QString text;
  int caret = 0;
  QString refused;  // the first character dropped for having no CP932 form
  bool changed = false;
};

// `before` is the text before one edit, `after` the text it produced with
// the caret at `caret`. Drops what CP932 cannot hold from the inserted part,
// then shortens the inserted part (never splitting a character) so that the
// text stays within `maxBytes` (0: no limit). The caret goes behind what
// was kept of the insertion when anything was dropped.
GuardedText GuardTypedText(const QString& before, const QString& after, int caret, int maxBytes,
                           int lineBreakBytes = 1);

}  // namespace tessaline
