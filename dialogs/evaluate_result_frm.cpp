/*
 * Provides the child-record dialog for evaluation results. It is built on ChildRecordDialog with a
 * spec that names the table, the id field, a limit of 20, the questions it asks and its browse
 * buttons. Memo creates each of the three memos with its caption and hint, caps it at kTextLimit
 * bytes and checks it for spaces when it changes. The item memo is also kept to one line.
 * BindControls ties the memos to the cursor's fields, and Check requires all three to be filled.
 */
#include "dialogs/evaluate_result_frm.h"

#include "dialogs/dialog_layout.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "widgets/db_memo.h"
#include "widgets/key_hooks.h"

namespace tessaline {

namespace {

using pages::FieldRules;

ChildRecordSpec EvaluationSpec() {
  return {.table = "NT_TBL_EVALUATE_RESULT",
          .idField = "EVALUATE_ID",
          .limit = 20,
          .addQuestion = {child_record::kAddQuestion, kYes | kNo, MessageIcon::Question},
          .editQuestion = {"変更を保存しますか？", kYes | kNo, MessageIcon::Question},
          .moveQuestion = {child_record::kSaveQuestion, kYes | kNo, MessageIcon::Question},
          .deleteAsks = false,
          .prevButton = "BtnPrevEvl",
          .nextButton = "BtnNextEvl"};
}

// Shared by the contents and results memos. 510 full-width characters at two bytes each make up
// the 1020-byte kTextLimit.
const QString kWidthLimitHint = QStringLiteral("（全角で510文字まで）");

}  // namespace

TEVALUATE_RESULT_Frm::TEVALUATE_RESULT_Frm(MessageService& messages, QWidget* parent)
    : ChildRecordDialog(EvaluationSpec(), QStringLiteral("評価・証明と結果"), messages, parent) {
  setObjectName(QStringLiteral("TEVALUATE_RESULT_Frm"));
  item_ = Memo("ITEM", QStringLiteral("証明項目"),
               QStringLiteral("( 半角ｶﾀｶﾅ 及び 連続するｽﾍﾟｰｽ は入力できません。)"), 8, 26);
  // No wrapping and no scroll bars keep the single-line item visible in its 26-pixel height.
  item_->setLineWrapMode(QPlainTextEdit::NoWrap);
  item_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  item_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetCharFilter(*item_, pages::DBMemoSpKeyPress);  // ITEMKeyPress: the item stays on one line
  connect(item_, &DBMemo::exiting, this, [this] {  // ITEMExit
    // On leaving the item the single-line rules run against the same 1020-byte limit.
    FieldRules::SingleLineMemoExit(*item_, kTextLimit, Messages());
  });
  contents_ = Memo("CONTENTS", QStringLiteral("試験調査内容"), kWidthLimitHint, 66, 130);
  results_ = Memo("RESULTS", QStringLiteral("結果"), kWidthLimitHint, 228, 130);
  for (DBMemo* memo : {contents_, results_}) {
    // The memo is captured by value, so each lambda checks its own memo.
    connect(memo, &DBMemo::exiting, this, [this, memo] {  // DESCExit, whatever the table's state
      FieldRules::MemoExit(*memo, kTextLimit, Messages());
    });
  }
  SetTabOrder({item_, contents_, results_});
}

DBMemo* TEVALUATE_RESULT_Frm::Memo(const char* name, const QString& caption, const QString& hint, int y,
                                   int height) {
  using namespace dialog_layout;
  Label(this, caption, kCaptionX, y, 120);
  // The hint starts 130 pixels in, just right of the 120-pixel caption label.
  Label(this, hint, kCaptionX + 130, y, 480);
  auto* memo = new DBMemo(Messages(), this);
  memo->setObjectName(QString::fromLatin1(name));
  // The cap counts bytes, not characters.
  memo->setMaxBytes(kTextLimit);
  memo->setTabChangesFocus(true);
  // Each memo sits 24 pixels under its caption. The item caption at y 8 puts its memo at 32 to 58,
  // before the contents caption at 66; the contents memo at 90 to 220 comes before the results
  // caption at 228.
  memo->setGeometry(kCaptionX, y + 24, 640, height);
  connect(memo, &DBMemo::changed, memo, [memo] {  // DBMemoChange
    // The space check is skipped while the memo is loading, so it runs only on changes made in the
    // memo.
    if (!memo->loading()) FieldRules::MemoSpaceCheck(*memo);
  });
  return memo;
}

void TEVALUATE_RESULT_Frm::BindControls(store::TDM1&) {
  item_->bind(Cursor(), "ITEM");
  contents_->bind(Cursor(), "CONTENTS");
  // The memo named RESULTS binds to the field RESULT.
  results_->bind(Cursor(), "RESULT");
}

void TEVALUATE_RESULT_Frm::UnbindControls() {
  for (DBMemo* memo : {item_, contents_, results_}) memo->unbind();
}

QWidget* TEVALUATE_RESULT_Frm::FirstControl() { return item_; }

bool TEVALUATE_RESULT_Frm::Check() {
  // Each Fail call is reached only when its memo is empty, checked in the order item, contents,
  // results.
  return (!item_->text().isEmpty() || Fail("証明項目を入力してください", item_)) &&
         (!contents_->text().isEmpty() || Fail("試験調査内容を入力してください", contents_)) &&
         (!results_->text().isEmpty() || Fail("結果を入力してください", results_));
}

}  // namespace tessaline
