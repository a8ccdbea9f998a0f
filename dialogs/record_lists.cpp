/*
 * Builds four child-record lists from a fixed table of specs. Each list is a grid with add, edit
 * and delete buttons, placed inside a named group box on the entry pages. Each button calls its
 * ChildRecordDialog operation through a member-function pointer. The constructor only lays out
 * widgets and wiring. Bind later gives each grid a model over its dialog's cursor, and Unbind
 * removes and deletes that model. For the data grids, a mouse release on the grid or its header
 * clamps the column widths again.
 */
#include "dialogs/record_lists.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "dialogs/child_record_dialog.h"
#include "pages/entry_pages.h"
#include "widgets/db_grid_model.h"
#include "widgets/grid_helpers.h"

namespace tessaline {

namespace {

struct ButtonSpec {
  const char* name;
  const char* caption;
  // The dialog member to call when the button is clicked; all three buttons of a spec act on the
  // same dialog.
  void (ChildRecordDialog::*operation)();
};

struct ListSpec {
  const char* area;
  const char* grid;
  // A pointer to a member of RecordLists::Dialogs, so each spec picks which of the four passed
  // dialogs its grid shows and its buttons drive.
  ChildRecordDialog* RecordLists::Dialogs::*dialog;
  std::vector<GridColumn> columns;
  ButtonSpec add, edit, del;
  std::vector<const char*> hints;
  int visibleRows;    // 0: the grid fills its area
  bool clampColumns;  // the data grids keep dragged columns inside (SetDBGridMaxWidths)
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::vector<ListSpec> ListSpecs() {
  using D = RecordLists::Dialogs;
  const std::vector<GridColumn> dates = {{"PJT_START_DATE", U("施工開始"), 80}, {"PJT_END_DATE", U("施工終了"), 80}};
  std::vector<GridColumn> moc = {{"PJT_NAME", U("工事名"), 200},
                                 {"PJT_TYPE", U("事業種類"), 130},
                                 {"CLIENT", U("地方整備局名"), 110},
                                 {"CLIENT_MOC_OFFICE", U("事務所"), 130}};
  std::vector<GridColumn> prv = {{"PJT_NAME", U("工事名"), 200},
                                 {"CLIENT_KIND", U("発注者(種別)"), 150},
                                 {"CLIENT_NAME", U("発注者（事務所）"), 150}};
  // Both construction-record grids end with the same two date columns and then the CORINS number.
  // The private grid, for example, ends with 3 + 2 + 1 = 6 columns.
  for (auto* list : {&moc, &prv}) {
    list->insert(list->end(), dates.begin(), dates.end());
    list->push_back({"CORINS_NO", U("CORINS 登録 Ｎo．"), 120});
  }
  std::vector<GridColumn> company = {
      {"SALES_ORDER_OTHER", QString(), 28, true, QColor(Qt::darkBlue), QColor(Qt::yellow)},
      {"SALES_COMPANY_OTHER", U("会社"), 150},
      {"SALES_SECTION_OTHER", U("担当部署"), 120},
      {"SALES_STUFF_OTHER", U("担当者"), 90},
      {"SALES_POST_CODE_OTHER", U("郵便番号"), 80},
      {"SALES_ADDRESS_OTHER", U("住所"), 200},
      {"SALES_TEL_NO_OTHER", U("TEL"), 100},
      {"SALES_FAX_NO_OTHER", U("FAX"), 100},
      {"SALES_E_MAIL_OTHER", U("E-MAIL"), 150},
      {"SALES_URL_OTHER", U("URL"), 180}};
  std::vector<GridColumn> evaluation = {
      {"ITEM", U("証明項目"), 250}, {"CONTENTS", U("試験・調査内容"), 290}, {"RESULT", U("結果"), 250}};
  // Only the evaluation list has a fixed height (7 rows) and no column clamping. Only the company
  // and evaluation lists show hint labels above their grid.
  return {
      {"ProjectMocArea", "PL_TBL_PROJECT_MOC", &D::moc, moc,
       {"Project_Moc_Add", "実績追加", &ChildRecordDialog::AddRecord},
       {"Project_Moc_Edit", "実績編集", &ChildRecordDialog::EditRecord},
       {"Project_Moc_Del", "実績削除", &ChildRecordDialog::DeleteRecord}, {}, 0, true},
      {"ProjectPrivateArea", "PL_TBL_PROJECT_PRIVATE", &D::prv, prv,
       {"Project_Pvt_Add", "実績追加", &ChildRecordDialog::AddRecord},
       {"Project_Pvt_Edit", "実績編集", &ChildRecordDialog::EditRecord},
       {"Project_Pvt_Del", "実績削除", &ChildRecordDialog::DeleteRecord}, {}, 0, true},
      {"CompanyOtherArea", "NT_TBL_COMPANY", &D::company, company,
       {"BtnCmpnyAdd", "項目追加", &ChildRecordDialog::AddRecord},
       {"BtnCmpnyEdit", "項目編集", &ChildRecordDialog::EditRecord},
       {"BtnCmpnyDel", "項目削除", &ChildRecordDialog::DeleteRecord}, {"(40件まで)"}, 0, true},
      {"EvaluateResultArea", "NT_TBL_EVALUATE_RESULT", &D::evaluation, evaluation,
       {"EVALUATE_RSLT_ADD", "追加", &ChildRecordDialog::AddRecord},
       {"EVALUATE_RSLT_EDIT", "編集", &ChildRecordDialog::EditRecord},
       {"EVALUATE_RSLT_DEL", "削除", &ChildRecordDialog::DeleteRecord},
       {"(20件まで)", "現在入力している新技術に関するもの以外は入力しないで下さい。"}, 7, false},
  };
}

constexpr int kMargin = 10;
constexpr int kButtonHeight = 26;
constexpr int kRowHeight = 22;

}  // namespace

// Hints go on one line at y 24, each one 100 pixels right of the last. The grid then starts 22
// pixels lower if there were any hints.
RecordLists::RecordLists(pages::EntryPages& pages, Dialogs dialogs, QObject* parent) : QObject(parent) {
  for (ListSpec& spec : ListSpecs()) {
    auto* area = pages.ControlAs<QGroupBox>(QString::fromLatin1(spec.area));
    ChildRecordDialog* dialog = dialogs.*spec.dialog;
    int top = 24;
    int hintX = kMargin;
    for (const char* hint : spec.hints) {
      auto* label = new QLabel(U(hint), area);
      label->setGeometry(hintX, top, 480, 20);
      hintX += 100;
    }
    if (!spec.hints.empty()) top += 22;
    auto* grid = new QTableView(area);
    grid->setObjectName(QString::fromLatin1(spec.grid));
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setWordWrap(false);
    const int bottom = area->height() - kButtonHeight - 2 * kMargin;
    // A fixed-height grid gets its rows plus one header row and 4 pixels: 7 rows give 7*22 + 22 +
    // 4 = 180. Otherwise the grid fills down to `bottom`. For an area 300 high with no hints,
    // bottom = 300 - 26 - 20 = 254 and the height is 254 - 24 = 230.
    const int height = spec.visibleRows > 0 ? spec.visibleRows * kRowHeight + kRowHeight + 4 : bottom - top;
    grid->setGeometry(kMargin, top, area->width() - 2 * kMargin, height);
    int x = kMargin;
    for (const ButtonSpec& button : {spec.add, spec.edit, spec.del}) {
      auto* push = new QPushButton(U(button.caption), area);
      push->setObjectName(QString::fromLatin1(button.name));
      push->setGeometry(x, top + height + kMargin, 90, kButtonHeight);
      // The dialog is the connection's context object, so the connection ends with the dialog. The
      // operation runs only while the dialog is bound, so clicks before Bind or after Unbind do
      // nothing.
      connect(push, &QPushButton::clicked, dialog, [dialog, operation = button.operation] {
        if (dialog->IsBound()) (dialog->*operation)();
      });
      x += 100;
    }
    if (spec.clampColumns) {
      // A QTableView receives its mouse events on the viewport and the header, not on itself.
      // eventFilter matches each watched object back to its grid.
      grid->viewport()->installEventFilter(this);
      grid->horizontalHeader()->installEventFilter(this);
    }
    // The columns can be moved out because the spec vector is the loop's own temporary.
    lists_.push_back({grid, dialog, std::move(spec.columns)});
  }
}

void RecordLists::Bind() {
  // Each Bind builds new models, so the cursors in use are whatever the dialogs hold at that
  // moment.
  for (const List& list : lists_) BindGrid(*list.grid, list.dialog->Cursor(), list.columns);
}

void RecordLists::Unbind() {
  for (const List& list : lists_) {
    // The model is detached from the view before it is deleted, so the view never keeps a pointer
    // to a deleted model. A grid without a model gives nullptr, which delete ignores.
    QAbstractItemModel* model = list.grid->model();
    list.grid->setModel(nullptr);
    delete model;
  }
}

bool RecordLists::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (const List& list : lists_) {
      // A release ends a column drag, so the widths are limited again right after the user
      // resizes.
      if (watched == list.grid->viewport() || watched == list.grid->horizontalHeader()) SetDBGridMaxWidths(*list.grid);
    }
  }
  // Returning the base result (false) passes the release on, so the grid still handles it.
  return QObject::eventFilter(watched, event);
}

}  // namespace tessaline
