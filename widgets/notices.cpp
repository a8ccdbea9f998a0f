/*
 * Builds the warning and error messages for refused characters and unstorable typed text.
 * ShowLater then shows them from the event loop rather than during the current event.
 */
#include "widgets/notices.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tessaline {

namespace {

constexpr const char* kTitle = "Tessaline";

}  // namespace

Message RefusedCharacterMessage(const QString& character) {
  // Many such characters show as an empty box: the code point names it.
  QStringList codePoints;
  for (const char32_t c : character.toUcs4())
    codePoints << QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')).toUpper();
  const QString text = QStringLiteral("「%1」(%2)はこのシステムでは使えない文字のため、入力できません。")
                           .arg(character, codePoints.join(QLatin1Char(' ')));
  return Message{kTitle, text.toStdString(), MessageIcon::Warning, kOk, kNoButton};
}

Message UnstorableTextMessage(const QString& text, const store::FieldDef& field) {
  QString pattern;
  // The floating-point, integer and date type codes each get their own wording; any other type
  // gets the generic one.
  switch (field.code()) {
    case store::TypeCode::kFloat:
    case store::TypeCode::kBcd:
    case store::TypeCode::kFmtBcd:
    case store::TypeCode::kSingle:
      pattern = QStringLiteral("'%1' は浮動小数点数ではありません");
      break;
    case store::TypeCode::kInteger:
    case store::TypeCode::kUnsigned:
      pattern = QStringLiteral("'%1' は整数ではありません");
      break;
    case store::TypeCode::kDate:
    case store::TypeCode::kDateTime:
      pattern = QStringLiteral("'%1' は正しい日付ではありません");
      break;
    default:
      pattern = QStringLiteral("'%1' はこの項目に入力できません");
      break;
  }
  return Message{kTitle, pattern.arg(text).toStdString(), MessageIcon::Error, kOk, kNoButton};
}

void ShowLater(QObject* context, MessageService& messages, Message message) {
  // The message is moved into the timer callback. The message service is captured by reference, so
  // it must outlive the pending call.
  QTimer::singleShot(0, context, [&messages, message = std::move(message)] { messages.Show(message); });
}

}  // namespace tessaline
