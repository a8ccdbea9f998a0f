// The picture slots: choosing a picture (its limits and its copy), clearing
// one (the copy set aside), the look of a slot and the check before a save.

#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "pages/picture_slots.h"
#include "pages/save_checks.h"
#include "store/cursor.h"
#include "tests/pages/pages_fixture.h"
#include "tests/support/jpeg_bytes.h"
#include "widgets/db_edit.h"

namespace tessaline::test {
namespace fs = std::filesystem;

namespace {

// Slot index handed to GetPictureInfo and DeletePictureInfo; every expected file name and control
// name in this file carries the letter S, so this index and that letter go together here.
constexpr int kSlotS = 3;

}  // namespace

// Qt Test runs each private slot as one test, calling init before it and cleanup after it, so
// every test starts from a fresh PagesOnStore with the first dossier open and slot S empty.
class PictureSlotsTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt by init for each test, so shown messages, queued answers, dialog requests and written
  // files never carry over from one test to the next.
  std::unique_ptr<PagesOnStore> store_;
  fs::path chosen_;  // where the user's pictures lie

  // Folder that accepted pictures are copied into; every expected copy name below is looked up
  // here.
  fs::path Images() const { return store_->dm().folder().Images(); }
  pages::PictureSlots& Slots() { return store_->pages->Pictures(); }
  // Cursor of one slot's image rows, named by appending the slot number, so slot 3 reads
  // "NT_TBL_INFO_IMAGES3".
  store::Cursor& View(int slot) { return store_->dm().cursor("NT_TBL_INFO_IMAGES" + std::to_string(slot)); }
  // Writes fake JPEG bytes of the given width and byte size into the camera folder; the temporary
  // stream closes at the end of its statement, so the file is complete before the path is
  // returned.
  fs::path Picture(const std::string& name, int width, std::size_t size) {
    std::ofstream(chosen_ / name, std::ios::binary) << JpegBytes(width, size);
    return chosen_ / name;
  }
  // Chooses `file` for slot S of the open dossier.
  void ChooseForS(const std::optional<fs::path>& file) {
    // The answer is queued before the call because GetPictureInfo asks the dialog for a file;
    // std::nullopt plays a dialog that was cancelled.
    store_->dialogs.Choose(file);
    Slots().GetPictureInfo(kSlotS);
  }
  // Clears slot S, confirming both questions.
  void ClearS() {
    // Two answers are queued because clearing asks two questions in turn, and the answers are
    // consumed in the order they were queued.
    store_->messages.Answer(kOk);
    store_->messages.Answer(kOk);
    Slots().DeletePictureInfo(kSlotS);
  }
  // The file `name` of `size` bytes was chosen for slot S: copied, or refused with `refusal`.
  void ExpectChosen(const QString& name, int size, const QString& refusal) {
    // The copy is named by the registration number, the slot letter and the chosen file's
    // extension with its case kept, so "photo.JPG" becomes "XXK-000001S.JPG".
    const fs::path copy = Images() / ("XXK-000001S" + fs::path(name.toStdString()).extension().string());
    // An empty refusal means acceptance: the copy must exist and have exactly the chosen file's
    // size.
    if (refusal.isEmpty()) {
      QVERIFY(fs::exists(copy));
      QCOMPARE(fs::file_size(copy), static_cast<std::uintmax_t>(size));
      return;
    }
    // A refusal must show the expected text with the error icon, leave no copy, keep the slot's
    // rows empty and leave the choose button enabled for another try.
    QCOMPARE(QString::fromStdString(Last()), refusal);
    QCOMPARE(store_->messages.Shown().back().icon, MessageIcon::Error);
    QVERIFY(!fs::exists(copy));
    QVERIFY(View(kSlotS).isEmpty());
    QVERIFY(store_->Control<QPushButton>("BtnPICTURE_S")->isEnabled());
  }

  // Text of the newest message; it needs at least one message shown, since back() on an empty list
  // is undefined.
  std::string Last() const { return store_->messages.Shown().back().text; }

 private slots:
  void init() {
    store_ = std::make_unique<PagesOnStore>();
    QApplication::setActiveWindow(&store_->window);  // focus needs an active window
    // Chosen pictures lie in a folder of their own, apart from Images, so the folder the dialog
    // remembers can be told apart from the root.
    chosen_ = store_->dm().folder().Root() / "camera";
    fs::create_directories(chosen_);
    // The first dossier, with slot S empty.
    store::Cursor& view = View(kSlotS);
    while (!view.isEmpty()) view.deleteRow();
    // Called only after slot S's rows are deleted, so the page state each test starts from has no
    // picture in that slot.
    Slots().EditDossier();
    // Otherwise the dossier passes every check: a name, no other titled picture.
    store_->Control<DBEdit>("TECH_TITLE")->setTextAndCaret(QStringLiteral("技術"), 0);
    // Every slot's title is cleared, so a titled picture in some other slot cannot make a save
    // check fail.
    for (char letter : pages::kPictureSlotLetters)
      store_->Control<DBEdit>((std::string("PICTURE_") + letter).c_str())->setTextAndCaret(QString(), 0);
  }
  void cleanup() { store_.reset(); }

  void choosingCopiesThePicture() {
    // All the expected copy names below start with this registration number.
    QCOMPARE(store_->dm().main().fieldText("REG_NO"), std::string("XXK-000001"));
    // With no picture chosen yet, the first dialog must open in this desktop folder, which is
    // checked against Root below.
    store_->dialogs.SetDesktop(store_->dm().folder().Root());
    ChooseForS(Picture("photo.JPG", 600, 1000));
    const OpenFileRequest& asked = store_->dialogs.Requests().at(0);
    QCOMPARE(asked.filter, std::string("イメージファイル|*.gif;*.jpg;*.jpeg"));
    QCOMPARE(asked.folder, store_->dm().folder().Root());
    QVERIFY(fs::exists(Images() / "XXK-000001S.JPG"));
    QCOMPARE(Last(), std::string("写真ファイルが指定されました。\r\n写真タイトルを入力してください。"));
    // The slot row keeps the original name, the copy's name and the slot letter.
    QCOMPARE(View(kSlotS).fieldText("IMAGES_ORIGINAL"), std::string("photo.JPG"));
    QCOMPARE(View(kSlotS).fieldText("IMAGES_FILE"), std::string("XXK-000001S.JPG"));
    QCOMPARE(View(kSlotS).fieldText("IMAGES_TYPE"), std::string("S"));
    QCOMPARE(store_->Control<DBEdit>("ImagePath_S")->text(), QStringLiteral("photo.JPG"));
    // While a picture is held the choose button is off and the clear button on; the title box
    // becomes editable, white and focused, so the title is typed next.
    QVERIFY(!store_->Control<QPushButton>("BtnPICTURE_S")->isEnabled());
    QVERIFY(store_->Control<QPushButton>("BtnCancelPICTURE_S")->isEnabled());
    auto* title = store_->Control<DBEdit>("PICTURE_S");
    QVERIFY(title->isEnabled());
    QCOMPARE(title->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(title->hasFocus());

    // The next dialog opens where the last picture came from.
    ClearS();
    ChooseForS(Picture("next.jpg", 10, 100));
    QCOMPARE(store_->dialogs.Requests().at(1).folder, chosen_);
  }

  // Boundary rows: width 600 passes and 601 fails; 185 × 1024 = 189440, so 189439 bytes pass and
  // 189440 fail; 185001 bytes pass here although the save check refuses them.
  void limitsWhenChosen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const QString wide = QStringLiteral("画像の幅が大きすぎます。\r\n600ﾋﾟｸｾﾙ以内にしてください。");
    const QString large = QStringLiteral("写真には185KB以下のファイルを指定してください。");
    QTest::newRow("600 wide") << "a.jpg" << 600 << 1000 << "";
    QTest::newRow("601 wide") << "a.jpg" << 601 << 1000 << wide;
    QTest::newRow("189439 bytes") << "a.jpg" << 10 << 189439 << "";
    QTest::newRow("189440 bytes") << "a.jpg" << 10 << 189440 << large;
    QTest::newRow("185001 bytes") << "a.jpg" << 10 << 185001 << "";
    // Against the 601-wide refusal above, the width 5000 under a .jpeg name is accepted.
    QTest::newRow(".jpeg of any width") << "a.jpeg" << 5000 << 1000 << "";
  }
  void limitsWhenChosen() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, size);
    QFETCH(QString, refusal);
    ChooseForS(Picture(name.toStdString(), width, static_cast<std::size_t>(size)));
    ExpectChosen(name, size, refusal);
  }

  // Only a GIF or JPEG content becomes a picture, whatever its name.
  void contentWhenChosen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const QString foreign = QStringLiteral("写真にはGIFまたはJPEGのファイルを指定してください。");
    // A GIF signature followed by four size bytes and padding is accepted under a .gif name.
    QTest::newRow("gif") << "a.gif" << QByteArray("GIF89a\x20\x00\x10\x00", 10) + QByteArray(20, '\0') << "";
    QTest::newRow("png named .png") << "a.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << foreign;
    QTest::newRow("text named .jpg") << "a.jpg" << QByteArray("not a picture\r\n") << foreign;
    // The six signature bytes alone, without the size bytes after them, are refused.
    QTest::newRow("gif header without size") << "a.gif" << QByteArray("GIF89a", 6) << foreign;
    QTest::newRow("empty .jpg") << "a.jpg" << QByteArray() << foreign;
  }
  void contentWhenChosen() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    // The bytes are written directly rather than through Picture, so the content need not match
    // the file's name.
    std::ofstream(chosen_ / name.toStdString(), std::ios::binary) << content.toStdString();
    ChooseForS(chosen_ / name.toStdString());
    // The expected copy size is the content's length, so an accepted file must be copied byte for
    // byte.
    ExpectChosen(name, static_cast<int>(content.size()), refusal);
  }
  void cancelledDialogChangesNothing() {
    // A cancelled dialog shows no message and writes no row.
    ChooseForS(std::nullopt);
    QVERIFY(store_->messages.Shown().empty());
    QVERIFY(View(kSlotS).isEmpty());
  }

  // Clearing sets the copy aside under a leading underscore; a second choose-and-clear must leave
  // the first file set aside untouched.
  void clearKeepsTheFirstPendingFile() {
    ChooseForS(Picture("first.jpg", 10, 111));
    ClearS();
    // Index 0 holds the message shown on choosing, so the two clearing questions sit at 1 and 2.
    QCOMPARE(store_->messages.Shown().at(1).title, std::string("確認"));
    QCOMPARE(store_->messages.Shown().at(1).text, std::string("選択した画像ファイルをクリアしてよろしいですか？"));
    QCOMPARE(store_->messages.Shown().at(2).title, std::string("注意"));
    QCOMPARE(store_->messages.Shown().at(2).icon, MessageIcon::Warning);
    QVERIFY(fs::exists(Images() / "_XXK-000001S.jpg"));
    QVERIFY(!fs::exists(Images() / "XXK-000001S.jpg"));
    QCOMPARE(View(kSlotS).fieldText("IMAGES_ORIGINAL"), std::string());
    // Clearing also empties the slot's title in the picture table.
    QCOMPARE(store_->dm().cursor("NT_TBL_PICTURE").fieldText("PICTURE_S"), std::string());
    QVERIFY(!store_->Control<DBEdit>("PICTURE_S")->isEnabled());
    QVERIFY(store_->Control<QPushButton>("BtnPICTURE_S")->isEnabled());
    QVERIFY(!store_->Control<QPushButton>("BtnCancelPICTURE_S")->isEnabled());

    ChooseForS(Picture("second.jpg", 10, 222));
    ClearS();
    // Still 111 bytes, the first picture's size, so the 222-byte second copy did not take its
    // place.
    QCOMPARE(fs::file_size(Images() / "_XXK-000001S.jpg"), std::uintmax_t{111});
    QVERIFY(!fs::exists(Images() / "XXK-000001S.jpg"));
  }

  void cancelAtEitherQuestionKeepsTheSlot() {
    ChooseForS(Picture("p.jpg", 10, 100));
    // The first pass answers OK and then Cancel, refusing at the second question; the second pass
    // queues only Cancel, refusing at the first.
    for (MessageButton secondAnswer : {kCancel, kOk}) {
      store_->messages.Answer(secondAnswer == kCancel ? kOk : kCancel);
      if (secondAnswer == kCancel) store_->messages.Answer(kCancel);
      Slots().DeletePictureInfo(kSlotS);
      QVERIFY(fs::exists(Images() / "XXK-000001S.jpg"));
      QCOMPARE(View(kSlotS).fieldText("IMAGES_ORIGINAL"), std::string("p.jpg"));
    }
    // Every queued answer was consumed, so after Cancel at the first question the second question
    // is never asked.
    QVERIFY(store_->messages.AllAnswersUsed());
  }

  // 185000 bytes pass at save while 185001 fail, though both were accepted when chosen; a copy
  // removed by hand fails; without a title the slot is not checked even when its copy is gone.
  void checkBeforeSave_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("deleteCopy");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");  // empty: passes
    QTest::newRow("fine") << 600 << 185000 << false << "題" << "";
    QTest::newRow("185001 bytes") << 10 << 185001 << false << "題"
                                  << "写真のﾌｧｲﾙｻｲｽﾞが大きすぎます。\r\n185K ﾊﾞｲﾄ以内にしてください。";
    QTest::newRow("copy deleted by hand") << 10 << 100 << true << "題"
                                          << "画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。";
    QTest::newRow("no title, not checked") << 10 << 100 << true << "" << "";
  }
  void checkBeforeSave() {
    QFETCH(int, width);
    QFETCH(int, size);
    QFETCH(bool, deleteCopy);
    QFETCH(QString, title);
    QFETCH(QString, message);
    ChooseForS(Picture("p.jpg", width, static_cast<std::size_t>(size)));
    store_->Control<DBEdit>("PICTURE_S")->setTextAndCaret(title, 0);
    if (deleteCopy) fs::remove(Images() / "XXK-000001S.jpg");
    // The count taken before the check lets a pass be proven by the absence of any new message.
    const std::size_t before = store_->messages.Shown().size();
    const bool passed = store_->pages->Checks().CheckDossier();
    QCOMPARE(passed, message.isEmpty());
    if (passed) {
      QCOMPARE(store_->messages.Shown().size(), before);
      return;
    }
    QCOMPARE(QString::fromStdString(Last()), message);
    // A failure turns to the page holding the slot and puts focus on its choose button.
    const RecordingFormState::Shown& shown = store_->form.shown.back();
    QCOMPARE(shown.page->objectName(), QStringLiteral("Panel2"));
    QCOMPARE(shown.field->objectName(), QStringLiteral("BtnPICTURE_S"));
    QVERIFY(shown.field->hasFocus());
    // The slot is emptied, its title too; the next check passes, and the
    // user may choose again.
    QCOMPARE(View(kSlotS).fieldText("IMAGES_ORIGINAL"), std::string());
    QVERIFY(store_->Control<DBEdit>("ImagePath_S")->text().isEmpty());
    QVERIFY(store_->Control<QPushButton>("BtnPICTURE_S")->isEnabled());
    QVERIFY(store_->Control<DBEdit>("PICTURE_S")->text().isEmpty());
    QCOMPARE(store_->dm().cursor("NT_TBL_PICTURE").fieldText("PICTURE_S"), std::string());
    // Emptying the slot and its title is what lets the very next check pass.
    QVERIFY(store_->pages->Checks().CheckDossier());
  }

  void reportLooksWithoutEmptyingTheSlot() {
    ChooseForS(Picture("p.jpg", 10, 100));
    store_->Control<DBEdit>("PICTURE_S")->setTextAndCaret(QStringLiteral("題"), 0);
    fs::remove(Images() / "XXK-000001S.jpg");
    // Report collects failures without the emptying that CheckDossier does, so the slot keeps its
    // original name afterwards.
    const std::vector<CheckFailure> failures = store_->pages->Checks().Chain().Report();
    QCOMPARE(failures.size(), std::size_t{1});
    QCOMPARE(failures[0].control, std::string("BtnPICTURE_S"));
    QCOMPARE(View(kSlotS).fieldText("IMAGES_ORIGINAL"), std::string("p.jpg"));
  }

  void previewShowsARealPicture() {
    // A real progressive JPEG from the source tree must give the preview label a non-null pixmap,
    // and clearing must drop it again.
    ChooseForS(fs::path(TESSALINE_SOURCE_DIR) / "tests/common/pictures/progressive.jpg");
    QVERIFY(!store_->Control<QLabel>("PicturePreview_S")->pixmap().isNull());
    ClearS();
    QVERIFY(store_->Control<QLabel>("PicturePreview_S")->pixmap().isNull());
  }
};

}  // namespace tessaline::test

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(tessaline::test::PictureSlotsTest)
#include "picture_slots_test.moc"
