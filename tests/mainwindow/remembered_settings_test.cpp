// What the program remembers of its user across starts: the main window's
// place and size, and the folder each kind of file was last chosen in. The
// user's home and configuration folders are the test's own.
#include <filesystem>
#include <fstream>

#include <QFileDialog>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "mainwindow/qt_file_dialog_service.h"
#include "mainwindow/remembered_layout.h"
#include "tests/mainwindow/lifecycle_fixture.h"

namespace tessaline::test {

namespace fs = std::filesystem;

namespace {

const std::string kPdfFilter = "PDFファイル|*.pdf";
const std::string kPictureFilter = "イメージファイル|*.gif;*.jpg;*.jpeg";

// Answers the next file dialog: notes the folder it opened in, then
// confirms `file` (a name in that folder) or cancels when it is empty.
class DialogAnswer {
 public:
  explicit DialogAnswer(QString file = {}) : file_(std::move(file)) {
    QTimer::singleShot(0, [this] { Answer(); });
  }
  const QString& openedIn() const { return openedIn_; }

 private:
  void Answer() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(20, [this] { Answer(); });
      return;
    }
    openedIn_ = dialog->directory().absolutePath();
    if (file_.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(file_);
    QMetaObject::invokeMethod(dialog, "accept");
  }

  QString file_;
  QString openedIn_;
};

}  // namespace

class RememberedSettingsTest : public QObject {
  Q_OBJECT

  QTemporaryDir home_;

  fs::path Home() const { return fs::path(home_.path().toStdString()); }
  static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

 private slots:
  void initTestCase() {
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DESKTOP_DIR");
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaline"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessaline"));
  }
  void init() {
    QSettings().clear();
    for (const char* folder : {"Desktop", "Documents", "Pictures", "dossiers", "photos"})
      fs::remove_all(Home() / folder);
  }

  void theWindowComesBackWhereItWasLeft() {
    QWidget nothingRemembered;
    QVERIFY(!RestoreWindowPlace(nothingRemembered));

    QWidget before;
    before.setGeometry(40, 60, 500, 300);
    before.show();
    QVERIFY(QTest::qWaitForWindowExposed(&before));
    RememberWindowPlace(before);
    QVERIFY(fs::exists(Home() / ".config" / "Tessaline" / "Tessaline.conf"));

    QWidget after;
    QVERIFY(RestoreWindowPlace(after));
    QCOMPARE(after.geometry(), before.geometry());
  }

  void aWindowLeftOffEveryScreenComesBackOntoOne() {
    QWidget before;
    before.setGeometry(40, 60, 300, 200);
    before.show();
    QVERIFY(QTest::qWaitForWindowExposed(&before));
    before.move(20000, 20000);
    RememberWindowPlace(before);

    QWidget after;
    QVERIFY(RestoreWindowPlace(after));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(after.geometry()), qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
    QCOMPARE(after.size(), QSize(300, 200));
  }

  // The list's columns as the user left them, over the widths the list's
  // model brings when the store is opened.
  void theListsColumnsKeepTheirWidths() {
    QSettings().setValue(QStringLiteral("DossierList/columnWidths"), QList<QVariant>{0, 350});
    LifecycleSession s(2);
    auto* list = s.Form().findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QCOMPARE(list->columnWidth(1), 350);
    list->setColumnWidth(1, 420);
    RememberColumnWidths(*list);
    QTableView later;
    QStandardItemModel model(1, 2);
    later.setModel(&model);
    RestoreColumnWidths(later);
    QCOMPARE(later.columnWidth(1), 420);
  }

  // No desktop folder: the dialogs open in the documents or the home folder,
  // pictures in the pictures folder; never on a folder that is not there.
  void withoutADesktopTheDialogsOpenWhereThereIsAFolder() {
    QtFileDialogService dialogs(nullptr);
    QCOMPARE(dialogs.DesktopFolder(), Home());
    fs::create_directories(Home() / "Documents");
    QCOMPARE(dialogs.DesktopFolder(), Home() / "Documents");
    fs::create_directories(Home() / "Desktop");
    QCOMPARE(dialogs.DesktopFolder(), Home() / "Desktop");

    fs::create_directories(Home() / "Pictures");
    DialogAnswer cancelled;
    QVERIFY(!dialogs.OpenFile({"", kPictureFilter, dialogs.DesktopFolder()}));
    QCOMPARE(cancelled.openedIn(), Q(Home() / "Pictures"));
  }

  void eachKindOfFileOpensWhereItWasLastChosen() {
    fs::create_directories(Home() / "Desktop");
    fs::create_directories(Home() / "dossiers");
    fs::create_directories(Home() / "photos");
    {
      QtFileDialogService dialogs(nullptr);
      DialogAnswer saved(Q(Home() / "dossiers" / "a.pdf"));
      QCOMPARE(dialogs.SaveFile({"PDF保存", kPdfFilter, dialogs.DesktopFolder(), "a.pdf", "pdf"}),
               std::optional(Home() / "dossiers" / "a.pdf"));
      QCOMPARE(saved.openedIn(), Q(Home() / "Desktop"));
      std::ofstream(Home() / "photos" / "p.jpg") << "jpeg";
      DialogAnswer chosen(Q(Home() / "photos" / "p.jpg"));
      QVERIFY(dialogs.OpenFile({"", kPictureFilter, dialogs.DesktopFolder()}));
    }
    // A later start: each kind in its own folder; a folder the core names
    // itself (not the desktop) is kept.
    QtFileDialogService dialogs(nullptr);
    DialogAnswer pdf;
    QVERIFY(!dialogs.SaveFile({"PDF保存", kPdfFilter, dialogs.DesktopFolder(), "b.pdf", "pdf"}));
    QCOMPARE(pdf.openedIn(), Q(Home() / "dossiers"));
    DialogAnswer picture;
    QVERIFY(!dialogs.OpenFile({"", kPictureFilter, dialogs.DesktopFolder()}));
    QCOMPARE(picture.openedIn(), Q(Home() / "photos"));
    DialogAnswer named;
    QVERIFY(!dialogs.OpenFile({"", kPictureFilter, Home() / "dossiers"}));
    QCOMPARE(named.openedIn(), Q(Home() / "dossiers"));

    // The remembered folder gone: back to the desktop.
    fs::remove_all(Home() / "dossiers");
    DialogAnswer gone;
    QVERIFY(!dialogs.SaveFile({"PDF保存", kPdfFilter, dialogs.DesktopFolder(), "c.pdf", "pdf"}));
    QCOMPARE(gone.openedIn(), Q(Home() / "Desktop"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::RememberedSettingsTest)
#include "remembered_settings_test.moc"
