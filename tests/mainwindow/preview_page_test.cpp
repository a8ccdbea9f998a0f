// The print-preview page on the real main form: building the page of the
// open dossier for each section tab, the tab reset, the read-only local view
// and the PDF file.
#include "mainwindow/preview_page.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "common/cp932_codec.h"
#include "dossier/stored_dossier_model.h"
#include "mainwindow/page_pdf.h"
#include "mainwindow/scroll_page.h"
#include "pages/text_tables.h"
#include "preview/html_blocks.h"
#include "preview/page_generator.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_file_dialogs.h"

namespace tessaline::test {

namespace {

// The build supplies this folder, and CopyTemplates takes the shipped page templates from it.
const fs::path kDist = TESSALINE_DIST_DIR;

// The shipped templates beside the session's program.
void CopyTemplates(const LifecycleSession& s) {
  // Each file overwrites any existing copy, so every session starts from the shipped templates;
  // tab 2 reads Template2.htm, as the missing-template test shows.
  for (const char* name : {"Template.htm", "Template1.htm", "Template2.htm", "Template3.htm", "Template4.htm"})
    fs::copy_file(kDist / name, s.Root() / name, fs::copy_options::overwrite_existing);
}

// This is looked up by object name and returns null when no such tab bar exists; callers
// dereference it assuming the form has one.
QTabBar* Sections(TFrmMain& form) { return form.findChild<QTabBar*>(QStringLiteral("TabControl1")); }

// The preview writes its page to NewTech.htm. It is converted from CP932 so tests can search it
// for Japanese text, and a missing file reads as empty, so finds fail instead of crashing.
std::string Page(const LifecycleSession& s) { return Cp932ToUtf8(ReadBytes(s.Root() / "NewTech.htm")); }

// The cursor moves first because ActEdit opens whichever dossier the main cursor is on.
void OpenDossier(LifecycleSession& s, int row) {
  s.Data().main().moveTo(row);
  Action(s.Form(), "ActEdit")->trigger();
}

void ShowPreview(LifecycleSession& s) {
  // Switching to the preview page builds its page; processEvents lets any work the switch queued
  // run before the test reads NewTech.htm or the browser.
  s.Form().PageControl()->setCurrentWidget(s.Form().Preview());
  QApplication::processEvents();
}

// Share of the picture's pixels that are not white.
double InkShare(const QImage& image) {
  // A pixel counts as ink when its grey level is below 200. For example, 150 dark pixels on a
  // 100×100 sheet give 0.015.
  qint64 ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 200) ++ink;
  // A null image has zero width and height, so the loops never run and this returns 0 instead of
  // dividing by zero.
  return image.isNull() ? 0 : static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

}  // namespace

// Each test opens its own session on a generated store and drives the real form, then checks
// NewTech.htm, the browser text or files written to the program folder.
class PreviewPageTest : public QObject {
  Q_OBJECT

 private slots:
  // The command line builds a stored dossier's page from the stored-dossier
  // model; for a saved dossier it must be the page the window shows.
  void theStoredDossierGivesTheWindowsPage() {
    // Each row gets a fresh five-dossier session, so nothing built for one dossier carries into
    // the next.
    for (int row : {0, 2, 4}) {
      LifecycleSession s(5);
      CopyTemplates(s);
      OpenDossier(s, row);
      const std::string regNo = s.Data().main().fieldText("REG_NO");
      ShowPreview(s);
      for (int tab = 0; tab <= 4; ++tab) {
        Sections(s.Form())->setCurrentIndex(tab);  // builds the page again
        QApplication::processEvents();
        const std::string window = ReadBytes(s.Root() / "NewTech.htm");
        // The model is built from the data module and the registration number alone, without the
        // form's controls, after the window has rewritten the page for this tab.
        const store::StoredDossierModel stored(s.Data(), regNo);
        const std::string model =
            ReadBytes(preview::WritePreviewPage(ProgramFolder(s.Root()), tab, s.Data(), stored));
        // The comparison is byte for byte, and the failure message names the dossier and tab that
        // differ.
        QVERIFY2(window == model, (regNo + " tab " + std::to_string(tab)).c_str());
      }
    }
  }

  void showingThePageBuildsTheOpenDossier() {
    LifecycleSession s(5);
    CopyTemplates(s);
    OpenDossier(s, 2);
    const std::string title = Cp932ToUtf8(s.Data().main().fieldText("TECH_TITLE"));
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    ShowPreview(s);
    const std::string page = Page(s);
    // The headings of both section 1 and section 4 are present, so tab 0 built the whole dossier.
    QVERIFY(page.find("１．名称・分類等") != std::string::npos);
    QVERIFY(page.find("４．施工実績等") != std::string::npos);
    QVERIFY(page.find(regNo) != std::string::npos);
    // No template mark is left where the title field goes.
    QVERIFY(page.find("<%=TECH_TITLE%>") == std::string::npos);
    const QString shown = s.Form().Preview()->Browser()->toPlainText();
    QVERIFY(shown.contains(QString::fromStdString(regNo)));
    QVERIFY(shown.contains(QString::fromStdString(title)));
    QVERIFY(!shown.contains(QStringLiteral("<%=")));  // marks of options not chosen show nothing
    QVERIFY(s.Form().Preview()->Browser()->isReadOnly());
  }

  void pageShowsWhatTheControlsShow() {
    LifecycleSession s(4);
    CopyTemplates(s);
    // A cycle-cost type, shown by the comparison page once the dossier opens.
    s.Data().main().moveTo(1);
    // The cost type is posted to the detail table before the dossier opens, so it reaches the
    // comparison page through the store rather than a control.
    s.Data().cursor("NT_TBL_DETAIL").setValue("COST_TYPE", std::string("7"));
    s.Data().cursor("NT_TBL_DETAIL").post();
    OpenDossier(s, 1);
    // A grid cell typed but not yet written back to its description field.
    auto* grid = s.Form().findChild<pages::TableGrid*>(QStringLiteral("SUMMARY_TABLE"));
    QVERIFY(grid != nullptr);
    // The angle brackets check escaping: the page must hold &lt;A&gt; followed by &nbsp;.
    grid->setCellText(1, 1, QStringLiteral("画面の表 <A>"));
    auto* postCode = s.Form().findChild<QLineEdit*>(QStringLiteral("SALES_POST_CODE1"));
    auto* postCode2 = s.Form().findChild<QLineEdit*>(QStringLiteral("SALES_POST_CODE2"));
    QVERIFY(postCode != nullptr && postCode2 != nullptr);
    // The controls show 920 and 0001 while the stored field is set to "x", so 〒920-0001 on the
    // page proves the post code comes from the controls.
    postCode->setText(QStringLiteral("920"));
    postCode2->setText(QStringLiteral("0001"));
    auto& detail = s.Data().cursor("NT_TBL_DETAIL");
    detail.setValue("SALES_POST_CODE", std::string("x"));
    ShowPreview(s);
    const std::string page = Page(s);
    QVERIFY(page.find("画面の表 &lt;A&gt;&nbsp;") != std::string::npos);
    QVERIFY(page.find("〒920-0001") != std::string::npos);
    QVERIFY(page.find("サイクルコスト型：Ｄ(Ⅰ)型") != std::string::npos);
    QVERIFY(page.find("<td align=\"center\" bgcolor=\"#FFFFD0\">１０年</td>") != std::string::npos);
  }

  // The page reads the stored bytes with the entry controls' codec: each
  // character, and each byte pair that is no character, shows on the page
  // as it shows in the control.
  void pageShowsStoredTextAsTheControlsDo_data() {
    // Each row's bytes are stored in TECH_TITLE; `shown` is the text expected both in the title
    // control and on the page.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wave dash, full width") << QByteArray("\x8d\x48\x96\x40\x81\x60") << QStringLiteral("工法～");
    QTest::newRow("cent, pound, not, full width") << QByteArray("\x81\x91\x81\x92\x81\xca") << QStringLiteral("￠￡￢");
    QTest::newRow("no character") << QByteArray("\x8d\x48\x85\x40") << QStringLiteral("工\uFFFD");
  }
  void pageShowsStoredTextAsTheControlsDo() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    LifecycleSession s(2);
    CopyTemplates(s);
    s.Data().main().moveTo(0);
    s.Data().main().setValue("TECH_TITLE", stored.toStdString());
    s.Data().main().post();
    OpenDossier(s, 0);
    // The control is checked first, so a failure tells a codec difference in the control apart
    // from one on the page.
    QCOMPARE(Find<QLineEdit>(s.Form(), "TECH_TITLE")->text(), shown);
    ShowPreview(s);
    const QString page = s.Form().Preview()->Browser()->toPlainText();
    // The title follows its label after a line break; on failure, the first 80 characters of the
    // page are printed.
    QVERIFY2(page.contains(QStringLiteral("技術名称\n") + shown), qPrintable(page.left(80)));
  }

  // A program folder under a folder named in Japanese: the page's reader,
  // for the view, printing and the PDF alike, still finds the picture.
  void picturesAreFoundUnderAJapaneseNamedFolder() {
    QTemporaryDir temp;
    // The program folder sits two levels below Japanese-named folders; ProgramFolder derives
    // Images() and Root() from this path.
    const fs::path program = fs::path(temp.path().toStdString()) / "デスクトップ" / "プログラム";
    const ProgramFolder folder(program);
    fs::create_directories(folder.Images());
    // Its 40×30 size is what the loaded image is compared against, so a match shows this very file
    // was read.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(QString::fromStdString((folder.Images() / "XXK-000001B.jpg").string()), "JPG"));
    const std::string page =
        "<HTML><BODY>" + preview::PictureToHtml("c", folder.Images(), "XXK-000001B.jpg") + "</BODY></HTML>";
    QTextDocument document;
    LoadPreviewPage(document, page, folder.Root());
    QString source;
    // This walks every fragment of every block and keeps the name of the last image fragment
    // found.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
      for (auto part = block.begin(); !part.atEnd(); ++part)
        if (part.fragment().charFormat().isImageFormat()) source = part.fragment().charFormat().toImageFormat().name();
    QVERIFY(!source.isEmpty());
    // A null result has an empty size and so fails the comparison.
    const QImage loaded = document.resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
    QVERIFY2(loaded.size() == picture.size(), qPrintable(source));
  }

  void sectionTabsChooseTheirTemplateAndComeBackToTheWholeDossier() {
    LifecycleSession s(5);
    CopyTemplates(s);
    OpenDossier(s, 1);
    ShowPreview(s);
    QTabBar* sections = Sections(s.Form());
    QCOMPARE(sections->count(), 5);
    QCOMPARE(sections->tabText(0), QStringLiteral("　　　一括印刷　　　"));
    QCOMPARE(sections->tabText(3), QStringLiteral("　従来技術との比較　"));
    // Tab 3's page holds only section 3's heading, not section 1's.
    sections->setCurrentIndex(3);
    std::string page = Page(s);
    QVERIFY(page.find("３．従来技術との比較") != std::string::npos);
    QVERIFY(page.find("１．名称・分類等") == std::string::npos);
    QVERIFY(s.Form().Preview()->Browser()->toPlainText().contains(QStringLiteral("従来技術の内訳")));

    // Another page and back: the whole dossier again.
    s.Form().PageControl()->setCurrentWidget(s.Form().EntryPage(1));
    // Leaving the preview for an entry page resets the tabs to the whole dossier.
    QCOMPARE(sections->currentIndex(), 0);
    ShowPreview(s);
    QVERIFY(Page(s).find("１．名称・分類等") != std::string::npos);

    // Leaving for the list and editing again starts on the first tab too.
    sections->setCurrentIndex(4);
    // Returning to the dossier pages also resets the tabs to index 0.
    s.Form().ShowDossierPages();
    QCOMPARE(sections->currentIndex(), 0);
  }

  void missingTemplateSaysSoInsteadOfAnOldPage() {
    LifecycleSession s(3);
    CopyTemplates(s);
    OpenDossier(s, 0);
    ShowPreview(s);
    // The template is removed after a page was already written, so the check is that the new page
    // names the missing file instead of the old page staying.
    fs::remove(s.Root() / "Template2.htm");
    Sections(s.Form())->setCurrentIndex(2);
    QVERIFY(Page(s).find("Template2.htm") != std::string::npos);
    QVERIFY(s.Form().Preview()->Browser()->toPlainText().contains(QStringLiteral("Template2.htm")));
    QVERIFY(!s.Form().Preview()->Browser()->toPlainText().contains(QStringLiteral("１．名称・分類等")));
  }

  void viewLoadsLocalFilesOnly() {
    LifecycleSession s(1);
    QTextBrowser* view = s.Form().Preview()->Browser();
    // A network URL yields a null resource, while a file in the program folder loads.
    QVERIFY(view->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://127.0.0.1/a.png"))).isNull());
    std::ofstream(s.Root() / "local.txt") << "local";
    QVERIFY(!view->loadResource(QTextDocument::HtmlResource,
                                QUrl::fromLocalFile(QString::fromStdString((s.Root() / "local.txt").string())))
                 .isNull());
  }

  void pdfIsWrittenWhereTheUserChoosesAndIsNotBlank() {
    LifecycleSession s(5);
    CopyTemplates(s);
    OpenDossier(s, 2);
    auto& main = s.Data().main();
    // The title holds '/' and '*', which the suggested file name below leaves out.
    main.setValue("TECH_TITLE", Utf8ToCp932("鋼製/型枠*工法").bytes);
    ScriptedFileDialogs dialogs;
    dialogs.SetDesktop(s.Root() / "Desktop");
    const fs::path pdf = s.Root() / "dossier.pdf";
    dialogs.ChooseSave(pdf);
    // Attach gives the preview the data module and the scripted dialogs in place of real ones.
    s.Form().Preview()->Attach(&s.Data(), &dialogs);
    ShowPreview(s);
    QVERIFY(Button(s.Form(), "BtnSavePdf") != nullptr);
    QCOMPARE(Button(s.Form(), "BtnSavePdf")->text(), QStringLiteral("PDF保存"));
    QCOMPARE(Button(s.Form(), "Button6")->text(), QStringLiteral("印刷"));
    Button(s.Form(), "BtnSavePdf")->click();

    QCOMPARE(dialogs.SaveRequests().size(), std::size_t{1});
    // The save dialog is asked to open on the desktop set above.
    QCOMPARE(dialogs.SaveRequests()[0].folder, s.Root() / "Desktop");
    QCOMPARE(QString::fromStdString(dialogs.SaveRequests()[0].fileName), QStringLiteral("鋼製型枠工法.pdf"));
    const std::string bytes = ReadBytes(pdf);
    QVERIFY(bytes.starts_with("%PDF-"));
    // The size check is a floor, so a header-only PDF fails.
    QVERIFY2(bytes.size() > 20000, std::to_string(bytes.size()).c_str());
    // No .part file remains, so writing through a temporary name completed.
    QVERIFY(!fs::exists(s.Root() / "dossier.pdf.part"));
    QVERIFY(s.Messages().Shown().empty());

    // Rendered as the user's viewer would: the first sheet carries the form.
    QProcess render;
    // Only page 1 is rendered, at 40 dpi, to PNG files named from the "sheet" prefix; the tool may
    // add a page suffix, so the loop below finds the file by that prefix.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QString::fromStdString(pdf.string()),
                  QString::fromStdString((s.Root() / "sheet").string())});
    QVERIFY2(render.waitForFinished(60000) && render.exitCode() == 0, "pdftoppm (poppler-utils) failed");
    QImage sheet;
    for (const auto& entry : fs::directory_iterator(s.Root()))
      if (entry.path().filename().string().starts_with("sheet"))
        sheet.load(QString::fromStdString(entry.path().string()));
    QVERIFY(!sheet.isNull());
    QVERIFY(sheet.height() > sheet.width());  // A4 portrait
    const double ink = InkShare(sheet);
    // More than 1% of pixels must be ink, which rules out a blank sheet.
    QVERIFY2(ink > 0.01, std::to_string(ink).c_str());
  }

  void cancelledPdfDialogWritesNothing() {
    LifecycleSession s(2);
    CopyTemplates(s);
    OpenDossier(s, 0);
    ScriptedFileDialogs dialogs;
    // std::nullopt scripts the user cancelling the save dialog.
    dialogs.ChooseSave(std::nullopt);
    s.Form().Preview()->Attach(&s.Data(), &dialogs);
    ShowPreview(s);
    s.Form().Preview()->SavePdf();
    // All scripted answers being used proves the dialog was actually asked.
    QVERIFY(dialogs.AllAnswersUsed());
    // The cancel must leave no .pdf anywhere in the program folder.
    for (const auto& entry : fs::directory_iterator(s.Root())) QVERIFY(entry.path().extension() != ".pdf");
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::PreviewPageTest)
#include "preview_page_test.moc"
