/*
 * Converts between CP932 bytes and QString by way of UTF-8 through the shared codec. On failure,
 * ToSjis returns nothing and, when asked, names the code point the codec reports.
 */
#include "widgets/sjis_qt.h"

#include "common/cp932_codec.h"

namespace tessaline {

QString FromSjis(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

std::optional<std::string> ToSjis(const QString& text, QString* unmappable) {
  Cp932Encoded encoded = Utf8ToCp932(text.toStdString());
  if (!encoded.ok()) {
    if (unmappable) *unmappable = QString::fromUcs4(&encoded.unmappable, 1);
    return std::nullopt;
  }
  return std::move(encoded.bytes);
}

}  // namespace tessaline
