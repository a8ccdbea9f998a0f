// The data-entry program. Until the main window lands it opens a window
// that says the program is under construction.
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaline"));

  // Standard buttons and dialogs in Japanese.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslator);
  }

  QLabel window(QStringLiteral("Tessaline(Brisel) Ver7.800\n\nただいま準備中です。"));
  window.setObjectName(QStringLiteral("TFrmMain"));
  window.setWindowTitle(QStringLiteral("Tessaline(Brisel) Ver7.800"));
  window.setAlignment(Qt::AlignCenter);
  window.resize(480, 240);
  window.show();

  if (qEnvironmentVariableIsSet("TESSALINE_QUIT_WHEN_SHOWN")) return 0;
  return QApplication::exec();
}
