// The child-record dialog pattern, step by step, through the real dialogs:
// the limit, add, OK and its answers, Cancel and the window's close box,
// previous and next, delete, and the table file written at once.

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "tests/dialogs/dialogs_fixture.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"

namespace tessaline::test {

namespace {

// A ministry record that passes CheckMoc.
void FillMoc(store::Cursor& rows, int n) {
  // "%1" takes n, so row 2 is named 工事2, the name nextWithCancelDiscardsTheChangeAndMovesOn
  // expects.
  rows.setValue("PJT_NAME", store::Value(Sjis(QStringLiteral("工事%1").arg(n))));
  // The type and client codes are the same for every row; only the name varies with n.
  rows.setValue("PJT_TYPE_CODE", store::Value("5"));
  rows.setValue("CLIENT_MOC_CODE", store::Value("081"));
}

// Private records get only a name.
void FillPrivate(store::Cursor& rows, int n) {
  rows.setValue("PJT_NAME", store::Value(Sjis(QStringLiteral("民間工事%1").arg(n))));
}

// Each field gets its own name followed by n, e.g. ITEM2 for n = 2.
void FillEvaluation(store::Cursor& rows, int n) {
  for (const char* field : {"ITEM", "CONTENTS", "RESULT"})
    rows.setValue(field, store::Value(std::string(field) + std::to_string(n)));
}

void FillCompany(store::Cursor& rows, int n) {
  rows.setValue("SALES_COMPANY_OTHER", store::Value("company" + std::to_string(n)));
  // The order field is stored as the number n itself.
  rows.setValue("SALES_ORDER_OTHER", store::Value(double(n)));
}

// The caution the dialogs show for a refused action: warning icon, OK button only.
Message Caution(const char* text) { return {"注意", text, MessageIcon::Warning, kOk}; }

}  // namespace

// init builds a fresh DialogsOnStore for every test and cleanup drops it, so rows, files and
// queued answers never carry over from one test to the next.
class ChildRecordPatternTest : public QObject {
  Q_OBJECT

  std::unique_ptr<DialogsOnStore> s_;

  // The ministry dialog editing the open dossier's three records.
  TFrmMocRec& MocOnThreeRows() {
    s_->SetRows("PL_TBL_PROJECT_MOC", 3, FillMoc);
    return *s_->moc;
  }

  // Starts an add, types a project name, then picks the first entry of both lookup lists. Focus
  // moves off the name field before the picks.
  void AddAndFillMoc() {
    s_->moc->AddRecord();
    Type(Find<QLineEdit>(*s_->moc, "PJT_NAME"), QStringLiteral("新しい工事"));
    Find<DBLookupComboBox>(*s_->moc, "DBLookupComboBox1")->setFocus();
    for (const char* list : {"DBLookupComboBox1", "DBLookupComboBox2"}) {
      auto* box = Find<DBLookupComboBox>(*s_->moc, list);
      box->setCurrentIndex(0);
      // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so the
      // signal is emitted by hand.
      emit box->activated(0);  // as the user's pick
    }
  }

 private slots:
  void init() { s_ = std::make_unique<DialogsOnStore>(); }
  void cleanup() { s_.reset(); }

  // The dialog index follows the order of Dialogs(): ministry, private, contacts, evaluations.
  void theLimitAcceptsOneMoreAndRefusesThen_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("limit");
    QTest::newRow("ministry records") << 0 << 20;
    QTest::newRow("private records") << 1 << 20;
    QTest::newRow("contacts") << 2 << 40;
    QTest::newRow("evaluations") << 3 << 20;
  }
  // With one row fewer than the limit, an add opens in insert state; e.g. 19 ministry rows give
  // the new id 20. At the limit the add is refused with the caution: the dialog stays hidden and
  // neither the rows nor the file change.
  void theLimitAcceptsOneMoreAndRefusesThen() {
    QFETCH(int, dialog);
    QFETCH(int, limit);
    ChildRecordDialog& d = *s_->Dialogs()[static_cast<std::size_t>(dialog)];
    const std::string table = d.Spec().table;
    s_->SetRows(table, limit - 1);
    d.AddRecord();
    QVERIFY(d.isVisible());
    QCOMPARE(d.Cursor().state(), store::CursorState::kInsert);
    QCOMPARE(store::FieldText(d.Cursor().value(d.Spec().idField)), std::to_string(limit));
    d.BtnCancelClick();

    s_->SetRows(table, limit);
    // The file is snapshotted so the refused add can be shown to write nothing.
    const std::string file = s_->FileDump(table);
    d.AddRecord();
    QVERIFY(!d.isVisible());
    QCOMPARE(s_->messages.Shown().back(), Caution("これ以上入力できません。"));
    QCOMPARE(d.Cursor().state(), store::CursorState::kBrowse);
    QCOMPARE(d.Cursor().rowCount(), limit);
    QCOMPARE(s_->FileDump(table), file);
  }

  // Every way of leaving an added row unconfirmed drops it and writes nothing.
  void anAddedRowLeftWithoutYesLeavesNoRow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("OK, then No") << "no";
    QTest::newRow("window close box") << "close";
    QTest::newRow("escape key") << "escape";
  }
  // Whichever way the dialog is left, it must be back in browse state with three rows, memory and
  // file as they were, and every queued answer used.
  void anAddedRowLeftWithoutYesLeavesNoRow() {
    QFETCH(QString, how);
    TFrmMocRec& moc = MocOnThreeRows();
    const std::string file = s_->FileDump("PL_TBL_PROJECT_MOC");
    const std::string memory = s_->MemoryDump("PL_TBL_PROJECT_MOC");
    AddAndFillMoc();
    if (how == "cancel") moc.BtnCancelClick();
    if (how == "no") {
      // The answer is queued before the click, because the question is asked during BtnOkClick.
      s_->messages.Answer(kNo);
      moc.BtnOkClick();
    }
    if (how == "close") moc.close();
    if (how == "escape") QTest::keyClick(&moc, Qt::Key_Escape);
    Settle();
    QVERIFY(!moc.isVisible());
    QCOMPARE(moc.Cursor().state(), store::CursorState::kBrowse);
    // The next move of the table (a click in the grid, the id scan of the
    // next add) finds nothing pending to post unchecked.
    moc.Cursor().last();
    moc.Cursor().first();
    QCOMPARE(moc.Cursor().rowCount(), 3);
    QCOMPARE(s_->MemoryDump("PL_TBL_PROJECT_MOC"), memory);
    QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), file);
    QVERIFY(s_->messages.AllAnswersUsed());
  }

  // With ids 3, 6 and 9 the new id must be 10, one above the largest and not one above the count,
  // which would be 4.
  void addOkYesStoresTheNextIdAndWritesTheFileAtOnce() {
    // Ids 3, 6, 9: the next is one above the largest.
    s_->SetRows("PL_TBL_PROJECT_MOC", 3, [](store::Cursor& rows, int n) {
      FillMoc(rows, n);
      rows.setValue("MOC_ID", store::Value(double(n * 3)));
    });
    AddAndFillMoc();
    s_->messages.Answer(kYes);
    // Yes stores the row with the open dossier's REG_NO and writes the table file at once, so the
    // file dump equals the memory dump.
    s_->moc->BtnOkClick();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"確認", "レコードを追加しますか？", MessageIcon::Information, kYes | kNo | kCancel}));
    QVERIFY(!s_->moc->isVisible());
    store::Cursor& rows = s_->moc->Cursor();
    QCOMPARE(rows.rowCount(), 4);
    QCOMPARE(store::FieldText(rows.value("MOC_ID")), std::string("10"));
    QCOMPARE(store::FieldText(rows.value("REG_NO")), s_->RegNo());
    QCOMPARE(rows.fieldText("PJT_NAME"), Sjis(QStringLiteral("新しい工事")));
    QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), s_->MemoryDump("PL_TBL_PROJECT_MOC"));
  }

  void editWithoutAChangeClosesWithoutAQuestion() {
    TFrmMocRec& moc = MocOnThreeRows();
    // Editing without a change must close on OK without showing any message.
    moc.EditRecord();
    QVERIFY(moc.isVisible());
    moc.BtnOkClick();
    QVERIFY(!moc.isVisible());
    QVERIFY(s_->messages.Shown().empty());
  }

  void cancelOnTheOkQuestionKeepsTheRowPending() {
    TFrmMocRec& moc = MocOnThreeRows();
    moc.EditRecord();
    Type(Find<QLineEdit>(moc, "PJT_NAME"), QStringLiteral("変更"));
    s_->messages.Answer(kCancel);
    // Cancel on OK's save question keeps the dialog open and the row in edit state.
    moc.BtnOkClick();
    QCOMPARE(s_->messages.Shown().back().text, std::string("現在編集中のデータを保存しますか？"));
    QVERIFY(moc.isVisible());
    QCOMPARE(moc.Cursor().state(), store::CursorState::kEdit);
    moc.BtnCancelClick();
  }

  // On Next, Cancel discards the change yet still moves on, unlike Cancel on OK's question. Row 1
  // keeps its stored name and the file is unchanged.
  void nextWithCancelDiscardsTheChangeAndMovesOn() {
    TFrmMocRec& moc = MocOnThreeRows();
    const std::string file = s_->FileDump("PL_TBL_PROJECT_MOC");
    moc.EditRecord();
    Type(Find<QLineEdit>(moc, "PJT_NAME"), QStringLiteral("捨てる変更"));
    s_->messages.Answer(kCancel);
    moc.BtnNextClick();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"確認", "現在編集中のデータを保存しますか？", MessageIcon::Information, kYes | kNo | kCancel}));
    // RecordNumber counts from 1, position from 0.
    QCOMPARE(moc.RecordNumber(), 2);
    QCOMPARE(moc.Cursor().position(), 1);
    QCOMPARE(Find<QLineEdit>(moc, "PJT_NAME")->text(), QStringLiteral("工事2"));
    // valueAt reads row 0 directly, whatever row the cursor now stands on.
    QCOMPARE(std::string(moc.Cursor().valueAt(0, moc.Cursor().fieldIndex("PJT_NAME")).bytes()), Sjis(QStringLiteral("工事1")));
    QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), file);
    moc.BtnCancelClick();
  }

  void nextWithYesStoresTheRowAndMovesOnButAFailedCheckStays() {
    TFrmMocRec& moc = MocOnThreeRows();
    moc.EditRecord();
    Type(Find<QLineEdit>(moc, "PJT_NAME"), QStringLiteral("保存する変更"));
    s_->messages.Answer(kYes);
    moc.BtnNextClick();
    QCOMPARE(moc.RecordNumber(), 2);
    // Yes stores the change and writes at once. The new name appears in the dump as UTF-8, decoded
    // from its CP932 bytes.
    QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), s_->MemoryDump("PL_TBL_PROJECT_MOC"));
    QVERIFY(s_->FileDump("PL_TBL_PROJECT_MOC").find(Cp932ToUtf8(Sjis(QStringLiteral("保存する変更")))) !=
            std::string::npos);

    // Emptying the name makes the check fail: its message is shown, and the dialog stays on record
    // 2 in edit state.
    Type(Find<QLineEdit>(moc, "PJT_NAME"), QString());
    s_->messages.Answer(kYes);
    moc.BtnNextClick();
    QCOMPARE(s_->messages.Shown().back().text, std::string("工事名を入力してください"));
    QCOMPARE(moc.RecordNumber(), 2);
    QCOMPARE(moc.Cursor().state(), store::CursorState::kEdit);
    moc.BtnCancelClick();
  }

  // Prev on record 1 and a third Next on record 3 change nothing, and an unchanged edit asks
  // nothing.
  void previousAndNextStopAtTheEnds() {
    TFrmMocRec& moc = MocOnThreeRows();
    moc.EditRecord();
    QCOMPARE(moc.RecordNumber(), 1);
    moc.BtnPrevClick();
    QCOMPARE(moc.RecordNumber(), 1);
    for (int i = 0; i < 3; ++i) moc.BtnNextClick();
    QCOMPARE(moc.RecordNumber(), 3);
    QVERIFY(s_->messages.Shown().empty());
    moc.BtnCancelClick();
  }

  // Editing at position 1 shows the navigation and record number 2. Adding hides the navigation
  // and the number labels and puts the focus on the name field.
  void addHidesTheRecordButtonsAndEditShowsThem() {
    TFrmMocRec& moc = MocOnThreeRows();
    moc.Cursor().moveTo(1);
    moc.EditRecord();
    QVERIFY(Find<QWidget>(moc, "BtnPrevMoc")->isVisible());
    QCOMPARE(Find<QLabel>(moc, "lblRecNo")->text(), QStringLiteral("2"));
    moc.BtnCancelClick();
    moc.AddRecord();
    for (const char* hidden : {"BtnPrevMoc", "BtnNextMoc", "Label2", "lblRecNo"})
      QVERIFY2(!Find<QWidget>(moc, hidden)->isVisible(), hidden);
    QCOMPARE(moc.focusWidget(), Find<QWidget>(moc, "PJT_NAME"));
    moc.BtnCancelClick();
  }

  // No on the delete question keeps every row and leaves the file as it was.
  void deleteAsksExceptForEvaluationsAndWritesTheFileAtOnce() {
    TFrmMocRec& moc = MocOnThreeRows();
    const std::string file = s_->FileDump("PL_TBL_PROJECT_MOC");
    s_->messages.Answer(kNo);
    moc.DeleteRecord();
    QCOMPARE(s_->messages.Shown().back(), (Message{"確認", "削除してよろしいですか？", MessageIcon::None, kYes | kNo}));
    QCOMPARE(moc.Cursor().rowCount(), 3);
    QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), file);

    // A confirmed deletion leaves nothing for the program's end to write.
    const struct {
      ChildRecordDialog* dialog;
      const char* table;
      void (*fill)(store::Cursor&, int);
      bool asks;
    } lists[] = {{s_->moc.get(), "PL_TBL_PROJECT_MOC", FillMoc, true},
                 {s_->prv.get(), "PL_TBL_PROJECT_PRIVATE", FillPrivate, true},
                 {s_->company.get(), "NT_TBL_COMPANY", FillCompany, true},
                 {s_->evaluation.get(), "NT_TBL_EVALUATE_RESULT", FillEvaluation, false}};
    for (const auto& list : lists) {
      s_->SetRows(list.table, 2, list.fill);
      const std::size_t shown = s_->messages.Shown().size();
      s_->messages.Answer(kYes);
      list.dialog->DeleteRecord();
      QCOMPARE(list.dialog->Cursor().rowCount(), 1);
      // Evaluations delete without asking, so no message is added there and the queued Yes stays
      // unused.
      QCOMPARE(s_->messages.Shown().size(), shown + (list.asks ? 1 : 0));
      QCOMPARE(s_->FileDump(list.table), s_->MemoryDump(list.table));
      // The immediate write leaves the table unmodified, so nothing is left pending for the
      // program's end.
      QVERIFY2(!s_->dm().table(list.table).modified(), list.table);
    }
  }

  void editAndDeleteWithNoRowsWarn() {
    s_->SetRows("PL_TBL_PROJECT_PRIVATE", 0);
    s_->prv->EditRecord();
    QVERIFY(!s_->prv->isVisible());
    QCOMPARE(s_->messages.Shown().back(), Caution("編集するデータがありません。"));
    s_->prv->DeleteRecord();
    QCOMPARE(s_->messages.Shown().back(), Caution("削除するデータがありません。"));
  }

  void theQuestionsOfEachDialog_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("editText");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::newRow("private records") << 1 << QStringLiteral("現在編集中のデータを保存しますか？") << int(kYes | kNo)
                                     << int(MessageIcon::Question);
    QTest::newRow("contacts") << 2 << QStringLiteral("現在編集中のデータを保存しますか？") << int(kYes | kNo)
                              << int(MessageIcon::Question);
    QTest::newRow("evaluations") << 3 << QStringLiteral("変更を保存しますか？") << int(kYes | kNo)
                                 << int(MessageIcon::Question);
  }
  // Edit, change the id to 99 and answer No: the change is dropped and id 1 returns. Then add and
  // answer No: two rows remain. Each dialog's text, icon and buttons are compared, and they differ
  // from the ministry dialog's.
  void theQuestionsOfEachDialog() {
    QFETCH(int, dialog);
    QFETCH(QString, editText);
    QFETCH(int, buttons);
    QFETCH(int, icon);
    ChildRecordDialog& d = *s_->Dialogs()[static_cast<std::size_t>(dialog)];
    // Index 0 has no data row here, so FillMoc is never needed.
    const auto fill = dialog == 1 ? FillPrivate : dialog == 2 ? FillCompany : FillEvaluation;
    s_->SetRows(d.Spec().table, 2, fill);
    // Edit mode, a change, OK: the edit question; No drops the change.
    d.EditRecord();
    d.Cursor().setValue(d.Spec().idField, store::Value("99"));
    s_->messages.Answer(kNo);
    d.BtnOkClick();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"確認", editText.toStdString(), MessageIcon(icon), static_cast<unsigned>(buttons)}));
    QCOMPARE(store::FieldText(d.Cursor().value(d.Spec().idField)), std::string("1"));
    // Adding right after editing asks the add question.
    d.AddRecord();
    s_->messages.Answer(kNo);
    d.BtnOkClick();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"確認", "レコードを追加しますか？", MessageIcon(icon), static_cast<unsigned>(buttons)}));
    QCOMPARE(d.Cursor().rowCount(), 2);
  }

  void aFileThatCannotBeWrittenIsToldAndTheRowStaysInMemory() {
    TFrmMocRec& moc = MocOnThreeRows();
    store::Table& table = moc.Cursor().table();
    // Points the table at a folder that does not exist, so the immediate write fails.
    table.setPath(std::filesystem::path(s_->File("PL_TBL_PROJECT_MOC")).parent_path() / "missing" / "PL_TBL_PROJECT_MOC.cds");
    AddAndFillMoc();
    s_->messages.Answer(kYes);
    moc.BtnOkClick();
    const Message& told = s_->messages.Shown().back();
    // The error names the file, the dialog still closes, and the added row stays in memory as the
    // fourth.
    QCOMPARE(told.icon, MessageIcon::Error);
    QVERIFY(told.text.find("PL_TBL_PROJECT_MOC.cds") != std::string::npos);
    QVERIFY(!moc.isVisible());
    QCOMPARE(moc.Cursor().rowCount(), 4);
    QVERIFY(table.modified());  // written again when the program ends
  }

  // Typing applies the blank rule at once: two full-width spaces become one half-width space.
  // Return then moves the focus to the first lookup list, and on leaving the field the width rule
  // turns ＡＢ into AB and ｶﾞ into ガ.
  void enterMovesOnAndTheBlankAndWidthRulesApply() {
    TFrmPrvRec& prv = *s_->prv;
    s_->SetRows("PL_TBL_PROJECT_PRIVATE", 1, FillPrivate);
    prv.EditRecord();
    // The window must be active before key presses and focus moves reach it.
    QVERIFY(QTest::qWaitForWindowActive(&prv));
    auto* name = Find<QLineEdit>(prv, "PJT_NAME");
    Type(name, QStringLiteral("ＡＢ　　ｶﾞ"));
    QCOMPARE(name->text(), QStringLiteral("ＡＢ ｶﾞ"));  // the blank rule while typing
    QTest::keyClick(name, Qt::Key_Return);
    Settle();
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(prv, "DBLookupComboBox1"));
    QCOMPARE(name->text(), QStringLiteral("AB ガ"));  // the width rule on leaving
    prv.BtnCancelClick();
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ChildRecordPatternTest)
#include "child_record_pattern_test.moc"
