// The record lists on the entry pages: their grids over the open dossier's
// rows and the buttons that open the dialogs.

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "dialogs/child_record_forms.h"
#include "pages/entry_pages.h"
#include "pages/form_state.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace tessaline::test {

namespace {

// The entry pages as the main form holds them, with the dialogs and lists.
class ListsOnStore : public StoreOnDisk {
 public:
  // Builds four large panels inside the window for the entry pages, then the record dialogs over
  // those pages. The dialogs are bound to the fixture's data module last, so they can reach it.
  // The window is shown so that the grids and buttons act as they do on screen.
  ListsOnStore() {
    window.resize(939, 694);
    std::array<QWidget*, 4> panels{};
    for (QWidget*& panel : panels) {
      panel = new QWidget(&window);
      panel->resize(900, 5049);
    }
    // The pages must exist before the dialogs, because ChildRecordForms takes a reference to them.
    pages = new pages::EntryPages(panels, messages, &window);
    forms = new ChildRecordForms(window, *pages, messages);
    forms->Bind(dm());
    window.show();
  }
  // Unbind pairs with the Bind in the constructor. It runs in the destructor body, before the
  // window and the widgets under it are destroyed.
  ~ListsOnStore() { forms->Unbind(); }

  // Finds a control by its object name anywhere under the window. qFatal stops the run when no
  // control has that name, so callers never get null.
  template <class T>
  T* Control(const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
  }

  QWidget window;
  pages::EntryPages* pages = nullptr;
  ChildRecordForms* forms = nullptr;
};

// Fills one row of the ministry works list. The rows are numbered from 1: the second row gets
// "work2" and the start date 2005/04/02. The date is only well formed for n from 1 to 9. The grid
// shows the two codes as titles, as the checks on the second row show.
void FillMoc(store::Cursor& rows, int n) {
  rows.setValue("PJT_NAME", store::Value("work" + std::to_string(n)));
  rows.setValue("PJT_TYPE_CODE", store::Value("5"));
  rows.setValue("CLIENT_MOC_CODE", store::Value("081"));
  rows.setValue("PJT_START_DATE", store::Value("2005/04/0" + std::to_string(n)));
}

// Reads the horizontal header text of each model column, left to right. A column with no title
// gives an empty string.
QStringList Titles(const QTableView* grid) {
  QStringList titles;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
  return titles;
}

}  // namespace

// init and cleanup build a new fixture for each test function, so each test starts from its own
// store and window.
class RecordListsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ListsOnStore> s_;

 private slots:
  void init() { s_ = std::make_unique<ListsOnStore>(); }
  void cleanup() { s_.reset(); }

  void theGridsShowTheOpenDossiersRows() {
    s_->SetRows("PL_TBL_PROJECT_MOC", 2, FillMoc);
    auto* moc = s_->Control<QTableView>("PL_TBL_PROJECT_MOC");
    QCOMPARE(Titles(moc), (QStringList{"工事名", "事業種類", "地方整備局名", "事務所", "施工開始", "施工終了",
                                       "CORINS 登録 Ｎo．"}));
    QCOMPARE(moc->model()->rowCount(), 2);
    // Columns 1 and 2 show the titles of the stored codes "5" and "081", not the codes themselves.
    QCOMPARE(moc->model()->index(1, 1).data().toString(), QStringLiteral("一般工事"));
    QCOMPARE(moc->model()->index(1, 2).data().toString(), QStringLiteral("四国地方整備局"));
    QCOMPARE(moc->model()->index(1, 4).data().toString(), QStringLiteral("2005/04/02"));
    QCOMPARE(Titles(s_->Control<QTableView>("PL_TBL_PROJECT_PRIVATE")),
             (QStringList{"工事名", "発注者(種別)", "発注者（事務所）", "施工開始", "施工終了", "CORINS 登録 Ｎo．"}));

    // With SALES_ORDER_OTHER set, the first column of the contacts grid is colored dark blue on
    // yellow. That column's header is empty.
    s_->SetRows("NT_TBL_COMPANY", 1, [](store::Cursor& rows, int) {
      rows.setValue("SALES_ORDER_OTHER", store::Value(1.0));
    });
    auto* contacts = s_->Control<QTableView>("NT_TBL_COMPANY");
    QCOMPARE(Titles(contacts), (QStringList{"", "会社", "担当部署", "担当者", "郵便番号", "住所", "TEL", "FAX",
                                            "E-MAIL", "URL"}));
    QCOMPARE(contacts->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::darkBlue));
    QCOMPARE(contacts->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::yellow));
    QVERIFY(s_->Control<QGroupBox>("CompanyOtherArea")->findChild<QLabel*>() != nullptr);
    QCOMPARE(Titles(s_->Control<QTableView>("NT_TBL_EVALUATE_RESULT")),
             (QStringList{"証明項目", "試験・調査内容", "結果"}));
  }

  void theButtonsOpenTheDialogsOnTheGridsRow() {
    s_->SetRows("PL_TBL_PROJECT_MOC", 3, FillMoc);
    // selectRow counts from 0, so row 1 is the second record. The edit dialog reports it as record
    // number 2.
    s_->Control<QTableView>("PL_TBL_PROJECT_MOC")->selectRow(1);
    s_->Control<QPushButton>("Project_Moc_Edit")->click();
    TFrmMocRec& dialog = s_->forms->MocRec();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.RecordNumber(), 2);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("PJT_NAME"))->text(), QStringLiteral("work2"));
    // Cancel closes the edit dialog before the next button opens the private works dialog.
    dialog.BtnCancelClick();

    s_->Control<QPushButton>("Project_Pvt_Add")->click();
    QVERIFY(s_->forms->PrvRec().isVisible());
    s_->forms->PrvRec().BtnCancelClick();

    // With 20 rows already in the list, Add refuses to open a dialog and shows a message. Delete
    // still removes a row, which leaves 19.
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 20);
    s_->Control<QPushButton>("EVALUATE_RSLT_ADD")->click();
    QCOMPARE(s_->messages.Shown().back().text, std::string("これ以上入力できません。"));
    s_->Control<QPushButton>("EVALUATE_RSLT_DEL")->click();
    QCOMPARE(s_->Control<QTableView>("NT_TBL_EVALUATE_RESULT")->model()->rowCount(), 19);

    // With no company rows, Delete only shows a message.
    s_->SetRows("NT_TBL_COMPANY", 0);
    s_->Control<QPushButton>("BtnCmpnyDel")->click();
    QCOMPARE(s_->messages.Shown().back().text, std::string("削除するデータがありません。"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::RecordListsTest)
#include "record_lists_test.moc"
