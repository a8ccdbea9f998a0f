#pragma once
// The messages the bound controls show. They are shown once the current
// input event is over (a box opened in the middle of a key press or a focus
// change would run inside it), always through the message service.

#include <QString>

#include "cds/field.h"
#include "common/message_service.h"

class QObject;

namespace tessaline {

// "「😀」はこのシステムでは使えない文字のため、入力できません。"
Message RefusedCharacterMessage(const QString& character);
// A typed text the field cannot hold: "'abc' は浮動小数点数ではありません" …
Message UnstorableTextMessage(const QString& text, const store::FieldDef& field);

// Shows `message` from the event loop, unless `context` is gone by then.
void ShowLater(QObject* context, MessageService& messages, Message message);

}  // namespace tessaline
