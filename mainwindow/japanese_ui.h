#pragma once

class QApplication;

namespace tessaline {

// Qt's own Japanese texts for standard buttons and dialogs ("はい",
// "いいえ", "キャンセル"), and the form font "ＭＳ Ｐゴシック" of 12 pixels
// with IPAPGothic standing in where the font is not installed.
void SetUpJapaneseUi(QApplication& app);

}  // namespace tessaline
