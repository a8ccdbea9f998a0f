#pragma once
// CP932 bytes at the edge of the user interface.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace tessaline {

QString FromSjis(std::string_view cp932);

// Nothing when the text holds a character that CP932 cannot represent;
// `unmappable` then names it for the message to the user.
std::optional<std::string> ToSjis(const QString& text, QString* unmappable = nullptr);

}  // namespace tessaline
