/*
 * Sets the application to Japanese: the default locale, Qt's qtbase translation when it loads, and
 * a 12-pixel form font with substitutes.
 */
#include "mainwindow/japanese_ui.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaline {

void SetUpJapaneseUi(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(&app);
  // On a failed load the translator is not installed but stays owned by app, so Qt's own texts
  // keep their built-in language.
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  }

  const QString formFont = QStringLiteral("ＭＳ Ｐゴシック");
  QFont::insertSubstitutions(formFont, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  QFont font(formFont);
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace tessaline
