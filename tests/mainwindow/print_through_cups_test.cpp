// Printing through the print system users have: the preview's 印刷 sends a
// full dossier, pictures and all, to a CUPS scheduler of the test's own,
// whose PDF printer writes the job into the test's folder; the printed file
// is then read with poppler's tools as a user's viewer would read it.
#include <QImage>
#include <QRegularExpression>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "dossier/testing/full_dossier.h"
#include "dossier/testing/store_generator.h"
#include "mainwindow/page_pdf.h"
#include "mainwindow/preview_page.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/private_print_system.h"
#include "widgets/sjis_qt.h"

namespace tessaline::test {

namespace {

const fs::path kDist = TESSALINE_DIST_DIR;

// Poppler's tool `tool` over `pdf`; fails the test when it cannot run.
QString Poppler(const char* tool, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromLatin1(tool), arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    qFatal("%s failed (poppler-utils): %s", tool, process.readAllStandardError().constData());
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString WithoutBlanks(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

QString InfoLine(const fs::path& pdf, const QString& key) {
  const QString info = Poppler("pdfinfo", {QString::fromStdString(pdf.string())});
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(key + QLatin1Char(':'))) return line.mid(key.size() + 1).trimmed();
  return {};
}

// The pictures the PDF draws: the rows of `pdfimages -list` below its header.
int PictureCount(const fs::path& pdf) {
  const QStringList rows =
      Poppler("pdfimages", {QStringLiteral("-list"), QString::fromStdString(pdf.string())}).split(QLatin1Char('\n'),
                                                                                                   Qt::SkipEmptyParts);
  return static_cast<int>(rows.size()) - 2;
}

// The full dossier's pictures as real JPEG files, each of its own colour.
void PaintPictures(const ProgramFolder& folder) {
  int hue = 0;
  for (const auto& entry : fs::directory_iterator(folder.Images())) {
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(hue, 200, 220));
    hue += 45;
    if (!picture.save(QString::fromStdString(entry.path().string()), "JPG")) qFatal("picture not written");
  }
  for (const char* name : {"Template.htm", "Template1.htm", "Template2.htm", "Template3.htm", "Template4.htm"})
    fs::copy_file(kDist / name, folder.Root() / name, fs::copy_options::overwrite_existing);
}

}  // namespace

class PrintThroughCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void aFullDossierIsPrintedOnA4WithItsTextAndPictures() {
    QTemporaryDir printing;
    PrivatePrintSystem cups(fs::path(printing.path().toStdString()));
    if (!cups.running()) QFAIL(("no print system of the test's own could start: " + cups.error()).c_str());
    qputenv("CUPS_SERVER", QByteArray::fromStdString(cups.server()));

    LifecycleSession s(3, 7, store::TableReading::kAll, [](const fs::path& root) {
      const ProgramFolder folder(root);
      store::testing::WriteFullDossier(folder, 1);
      PaintPictures(folder);
    });
    store::Cursor& main = s.Data().main();
    for (int row = 0; row < main.rowCount(); ++row) {
      main.moveTo(row);
      if (main.fieldText("REG_NO") == store::testing::RegNoOf(1)) break;
    }
    QCOMPARE(main.fieldText("REG_NO"), store::testing::RegNoOf(1));
    const QString title = FromSjis(main.fieldText("TECH_TITLE")).trimmed();
    Action(s.Form(), "ActEdit")->trigger();
    s.Form().PageControl()->setCurrentWidget(s.Form().Preview());
    QApplication::processEvents();

    // The page as the preview's own PDF gives it, to compare the printed one with.
    const QTextDocument& page = *s.Form().Preview()->Browser()->document();
    const QStringList pageLines = page.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!pageLines.isEmpty());
    const QString lastLine = WithoutBlanks(pageLines.back());
    const fs::path reference = s.Root() / "reference.pdf";
    std::string error;
    QVERIFY2(WritePagePdf(page, reference, error), error.c_str());

    std::optional<QPageSize::PageSizeId> offered;
    s.Form().Preview()->SetPrintDialog([&offered](QPrinter& printer, QWidget*) {
      offered = printer.pageLayout().pageSize().id();
      printer.setPrinterName(QString::fromLatin1(PrivatePrintSystem::kPrinter));
      return true;
    });
    Button(s.Form(), "Button6")->click();
    QCOMPARE(offered, std::optional(QPageSize::A4));
    QVERIFY2(cups.WaitUntilPrinted(120), cups.error().c_str());

    const fs::path printed = cups.printed();
    QVERIFY2(InfoLine(printed, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
             qPrintable(InfoLine(printed, QStringLiteral("Page size"))));
    QCOMPARE(InfoLine(printed, QStringLiteral("Pages")), InfoLine(reference, QStringLiteral("Pages")));
    // The printed text as a reader finds it, lines broken wherever the sheet broke them.
    const QString text = WithoutBlanks(Poppler("pdftotext", {QString::fromStdString(printed.string()), QStringLiteral("-")}));
    QVERIFY2(!title.isEmpty() && text.contains(WithoutBlanks(title)), qPrintable(title));
    QVERIFY2(text.contains(lastLine), qPrintable(lastLine));
    QVERIFY(PictureCount(reference) > 0);
    QCOMPARE(PictureCount(printed), PictureCount(reference));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::PrintThroughCupsTest)
#include "print_through_cups_test.moc"
