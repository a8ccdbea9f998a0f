#include "mainwindow/dossier_lifecycle.h"

#include <functional>
#include <string>

#include "common/cp932_codec.h"
#include "common/string_helpers.h"
#include "dossier/comparison_rows.h"
#include "dossier/entry_controls.h"
#include "mainwindow/new_dossier_texts.h"
#include "mainwindow/picture_files.h"
#include "store/registration_numbers.h"
#include "store/save_dates.h"

namespace tessaline {
namespace {

using store::CursorEvent;
using store::CursorState;

constexpr const char* kConfirm = "確認";
constexpr const char* kSaveQuestion = "編集データを保存しますか？";

std::string PictureView(int slot) { return "NT_TBL_INFO_IMAGES" + std::to_string(slot); }

// The dossier tables and views that follow NT_TBL_MAIN by REG_NO, in the
// order the data module creates them.
const std::vector<std::string>& DossierCursors() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {"NT_TBL_DETAIL",          "NT_TBL_DETAIL_FREE",     "NT_TBL_DESCRIPTION",
                                  "NT_TBL_PICTURE",         "NT_TBL_CONST_CONDITION", "NT_TBL_COMPANY",
                                  "NT_TBL_EVALUATE_RESULT", "NT_TBL_COMPARE_MAIN",    "NT_TBL_INFO_IMAGES",
                                  "PL_TBL_PROJECT_MOC",     "PL_TBL_PROJECT_PRIVATE"};
    for (int k = 1; k <= 6; ++k) v.push_back("NT_TBL_CONST_CONDITION_" + std::to_string(k));
    for (int k = 1; k <= 7; ++k) v.push_back(PictureView(k));
    return v;
  }();
  return names;
}

// Every detail cursor of the data module, the cost lines and their views included.
const std::vector<std::string>& DetailCursors() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = DossierCursors();
    for (const char* name : {"NT_TBL_COMPARE_DETAIL", "NT_TBL_COMPARE_DETAIL1", "NT_TBL_COMPARE_DETAIL2"})
      v.emplace_back(name);
    return v;
  }();
  return names;
}

// Child lists whose rows are all removed with the dossier and whose empty
// rows are dropped at save (key fields: id and REG_NO).
bool IsChildList(std::string_view name) {
  return name == "NT_TBL_COMPANY" || name == "NT_TBL_EVALUATE_RESULT" || name == "PL_TBL_PROJECT_MOC" ||
         name == "PL_TBL_PROJECT_PRIVATE";
}

bool IsPictureView(std::string_view name) {
  return name.starts_with("NT_TBL_INFO_IMAGES") && name.size() == std::string_view("NT_TBL_INFO_IMAGES").size() + 1;
}

bool IsConditionView(std::string_view name) { return name.starts_with("NT_TBL_CONST_CONDITION_"); }

bool ShowsRow(const store::Cursor& c) { return c.state() == CursorState::kInsert || c.position() >= 0; }

bool Pending(const store::Cursor& c) { return c.state() != CursorState::kBrowse; }

// The tick boxes of keywords and goals hold "0" rather than nothing.
void ZeroEmptyTickBoxes(store::Cursor& detail) {
  for (int f = 0; f < detail.fieldCount(); ++f) {
    const std::string name = detail.fieldName(f);
    const bool tick = (name.starts_with("KEYWD_") || name.starts_with("TERGET_")) && name.ends_with("_YN");
    if (tick && detail.value(f).isEmpty()) detail.setValue(f, "0");
  }
}

void SetComparisonId(store::Cursor& compare, const std::string& regNo) {
  if (const auto id = store::ComparisonIdOf(regNo)) compare.setValue("REC_ID", store::Value(*id));
}

// The files that could not be written, each with the reason.
std::string UnwrittenFilesText(const std::vector<std::string>& failures) {
  std::string text = "データファイルを保存できませんでした。";
  for (const std::string& failure : failures) text += "\r\n" + failure;
  return text + "\r\n\r\n";
}

}  // namespace

DossierLifecycle::DossierLifecycle(store::TDM1& data, LifecycleForm& form, DossierStepList& steps,
                                   MessageService& messages)
    : data_(data), form_(form), steps_(steps), messages_(messages) {
  WireTableEvents();
}

DossierLifecycle::~DossierLifecycle() {
  if (!data_.isOpen()) return;  // the cursors are gone with their subscriptions
  for (const auto& [cursor, id] : subscriptions_) cursor->unsubscribe(id);
}

std::string DossierLifecycle::RegNo() { return std::string(TrimBlanks(data_.main().fieldText("REG_NO"))); }

// ---- table events --------------------------------------------------------

void DossierLifecycle::On(std::string_view cursor, CursorEvent event, std::function<void()> effect) {
  store::Cursor& c = Cursor(cursor);
  subscriptions_.emplace_back(&c, c.subscribe(event, [effect = std::move(effect)](store::Cursor&) { effect(); }));
}

void DossierLifecycle::WireTableEvents() {
  const auto enable = [this] { form_.EnablePost(); };
  const auto disable = [this] { form_.DisablePost(); };
  std::vector<std::string> editedTurnsOn = {"NT_TBL_DETAIL", "NT_TBL_DETAIL_FREE", "NT_TBL_PICTURE",
                                            "NT_TBL_CONST_CONDITION", "NT_TBL_COMPARE_DETAIL"};
  std::vector<std::string> postedTurnsOff = {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DETAIL_FREE", "NT_TBL_DESCRIPTION",
                                             "NT_TBL_PICTURE"};
  std::vector<std::string> cancelledTurnsOff = {"NT_TBL_MAIN", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE",
                                                "NT_TBL_CONST_CONDITION", "NT_TBL_COMPARE_DETAIL"};
  for (const std::string& name : DossierCursors()) {
    if (!IsConditionView(name) && !IsPictureView(name)) continue;
    editedTurnsOn.push_back(name);
    postedTurnsOff.push_back(name);
    cancelledTurnsOff.push_back(name);
  }
  // The comparison dialog changes its row and the cost lines through the
  // two views of the lines: every such change is one of the dossier.
  for (const char* name : {"NT_TBL_COMPARE_MAIN", "NT_TBL_COMPARE_DETAIL1", "NT_TBL_COMPARE_DETAIL2"})
    editedTurnsOn.emplace_back(name);
  for (const std::string& name : editedTurnsOn) {
    On(name, CursorEvent::kAfterInsert, enable);
    On(name, CursorEvent::kAfterEdit, enable);
  }
  for (const char* view : {"NT_TBL_COMPARE_DETAIL1", "NT_TBL_COMPARE_DETAIL2"})
    On(view, CursorEvent::kAfterDelete, enable);
  for (const std::string& name : postedTurnsOff) On(name, CursorEvent::kAfterPost, disable);
  for (const std::string& name : cancelledTurnsOff) On(name, CursorEvent::kAfterCancel, disable);
  // CdsCmpAfterCancel: a cancel drops figures the stored lines no longer match.
  for (const char* table : {"NT_TBL_COMPARE_MAIN", "NT_TBL_DETAIL"})
    On(table, CursorEvent::kAfterCancel, [this, table] { store::CdsCmpAfterCancel(data_, table); });

  store::Cursor& description = Cursor("NT_TBL_DESCRIPTION");
  for (CursorEvent event : {CursorEvent::kAfterInsert, CursorEvent::kAfterEdit})
    subscriptions_.emplace_back(&description,
                                description.subscribe(event, [this](store::Cursor& c) { DescriptionEdited(c); }));
}

void DossierLifecycle::DescriptionEdited(store::Cursor& description) {
  const bool oneShot = descriptionOneShot_;
  descriptionOneShot_ = false;
  if (!oneShot) {
    form_.EnablePost();
    return;
  }
  form_.DisablePost();
  description.post();
}

void DossierLifecycle::PageControl1Changing() {
  // Switching pages puts the description into edit state so that its memos
  // take typing at once; with nothing unsaved it is posted straight back.
  store::Cursor& description = Cursor("NT_TBL_DESCRIPTION");
  if (Pending(description) || !ShowsRow(data_.main())) return;
  descriptionOneShot_ = !form_.PostButtonEnabled();
  description.edit();
  descriptionOneShot_ = false;
}

// ---- data-module operations ----------------------------------------------

void DossierLifecycle::DeleteDossierRows() { DeleteRows(true); }

void DossierLifecycle::DeleteRows(bool writeOneRowTables) {
  for (const std::string& name : DossierCursors()) {
    store::Cursor& c = Cursor(name);
    c.cancel();  // a pending row goes too; DeleteAll sees the stored ones
    if (IsChildList(name) || name == "NT_TBL_INFO_IMAGES") {
      data_.DeleteAll(c);
      continue;
    }
    if (name == "NT_TBL_COMPARE_MAIN") {
      Cursor("NT_TBL_COMPARE_DETAIL").cancel();
      data_.DeleteAll(Cursor("NT_TBL_COMPARE_DETAIL"));
      data_.DeleteAll(c);
      continue;
    }
    if (ShowsRow(c)) c.deleteRow();
    // Written at once; a table holding nothing new keeps its file as it is.
    if (writeOneRowTables && c.table().modified() && !c.table().path().empty()) data_.SaveTable(c.table());
  }
}

void DossierLifecycle::DropNewDossierRows() {
  // The one-row tables of a new dossier were posted in memory only; their
  // files hold none of its rows, so they wait for the end of the run.
  DeleteRows(false);
}

void DossierLifecycle::CancelDossier() {
  for (const std::string& name : DossierCursors()) Cursor(name).cancel();
}

void DossierLifecycle::PostDetails() {
  for (const std::string& name : DetailCursors()) Cursor(name).post();
  form_.DisablePost();
}

void DossierLifecycle::SaveDossier() {
  steps_.SaveDossier();
  for (const std::string& name : DossierCursors()) {
    store::Cursor& c = Cursor(name);
    if (IsPictureView(name)) {
      if (Pending(c)) c.isEmpty("IMAGES_ORIGINAL") ? c.deleteRow() : c.post();
    } else if (IsConditionView(name) || name == "NT_TBL_CONST_CONDITION") {
      // The condition controls wrote their rows; store them.
      c.post();
    } else if (name == "NT_TBL_COMPARE_MAIN") {
      if (!Cursor("NT_TBL_DETAIL").isEmpty("COMPARE_TECH_TITLE")) {
        c.post();
      } else {
        // Without a conventional technology there is nothing to compare.
        data_.DeleteAll(Cursor("NT_TBL_COMPARE_DETAIL"));
        if (ShowsRow(c)) c.deleteRow();
      }
      data_.SaveTable(c.table());
    } else if (name == "NT_TBL_DETAIL") {
      c.edit();
      c.post();
    } else if (IsChildList(name)) {
      // Rows holding nothing but their keys are dropped.
      if (c.isEmpty() && !Pending(c)) continue;
      c.first();
      while (!c.isEmpty() && c.position() >= 0) {
        const int before = c.rowCount();
        const int at = c.position();
        data_.SubCdsPost(c, 2);
        if (c.rowCount() < before) {
          if (at >= c.rowCount()) break;
          c.moveTo(at);
        } else if (at + 1 < c.rowCount()) {
          c.moveTo(at + 1);
        } else {
          break;
        }
      }
    } else if (ShowsRow(c)) {
      data_.SubCdsPost(c, 1);
    }
  }
}

bool DossierLifecycle::ChkCmpSheet() {
  const bool named = !Cursor("NT_TBL_DETAIL").isEmpty("COMPARE_TECH_TITLE");
  store::Cursor& compare = Cursor("NT_TBL_COMPARE_MAIN");
  if (named && (!compare.isEmpty("BASE_VALUE") || !compare.isEmpty("BASE_UNIT"))) return true;
  return messages_.Show({"Tessaline", "「活用の効果の根拠」を入力していません。\r\n新技術の入力を終了しますか？",
                         MessageIcon::Warning, kYes | kNo}) == kYes;
}

// ---- user operations -----------------------------------------------------

void DossierLifecycle::ActNewExecute() {
  Notify(hooks_.opening);
  form_.SetRecordTypeIndex(0);
  store::Cursor& mainCursor = data_.main();
  if (mainCursor.state() == CursorState::kEdit) mainCursor.settle();
  const std::string regNo = data_.NewRegNo();
  mainCursor.setValue("REG_NO", regNo);
  mainCursor.setValue("OPEN_DIV_CD", "0");
  mainCursor.setValue("DATA_TYPE_CODE", "1");

  store::Cursor& compare = Cursor("NT_TBL_COMPARE_MAIN");
  compare.edit();
  SetComparisonId(compare, regNo);

  store::Cursor& detail = Cursor("NT_TBL_DETAIL");
  if (detail.state() != CursorState::kInsert) detail.insert();
  ZeroEmptyTickBoxes(detail);
  for (const char* field : kRecordCountFields) detail.setValue(field, 0.0);
  detail.setValue("CERTIFY_PATENT_STAT", "4");
  detail.setValue("CERTIFY_IDEA_GENERAL", "9");
  detail.setValue("CERTIFY_IDEA_PRIVATE", "9");

  for (const char* field : {"BASE_VALUE", "N_COST", "O_COST", "RATE_COST", "N_PROCESS", "O_PROCESS", "RATE_PROCESS"})
    compare.setValue(field, 0.0);

  // One picture row per dossier: it holds the patent codes a new dossier starts with.
  store::Cursor& pictures = Cursor("NT_TBL_PICTURE");
  if (pictures.state() != CursorState::kInsert) pictures.insert();

  store::Cursor& description = Cursor("NT_TBL_DESCRIPTION");
  description.edit();
  for (const auto& [field, text] : NewDossierTexts()) description.setValue(field, Utf8ToCp932(text).bytes);

  steps_.NewDossier();
  PostDetails();
  compare.edit();
  form_.DisablePost();  // the comparison row waits in edit state; nothing is changed yet
  form_.ShowDossierPages();
  form_.FocusDossierTitle();
}

void DossierLifecycle::ActEditExecute() {
  store::Cursor& mainCursor = data_.main();
  if (mainCursor.isEmpty()) {
    ActNewExecute();
    return;
  }
  Notify(hooks_.opening);
  const std::string regNo = RegNo();
  store::Cursor& compare = Cursor("NT_TBL_COMPARE_MAIN");
  if (compare.isEmpty("REC_ID")) {
    compare.edit();
    SetComparisonId(compare, regNo);
  }
  if (mainCursor.isEmpty("OPEN_DIV_CD")) mainCursor.setValue("OPEN_DIV_CD", "0");
  if (mainCursor.isEmpty("DATA_TYPE_CODE")) mainCursor.setValue("DATA_TYPE_CODE", "1");
  store::Cursor& detail = Cursor("NT_TBL_DETAIL");
  ZeroEmptyTickBoxes(detail);
  form_.ShowDossierPages();
  form_.SetRecordTypeIndex(1);

  compare.edit();
  if (compare.isEmpty("N_PROCESS")) compare.setValue("N_PROCESS", 0.0);
  if (compare.isEmpty("O_PROCESS")) compare.setValue("O_PROCESS", 0.0);
  detail.edit();
  for (const char* field : kRecordCountFields)
    if (detail.isEmpty(field)) detail.setValue(field, 0.0);

  steps_.EditDossier();
  PostDetails();
  mainCursor.edit();
  form_.DisablePost();
}

void DossierLifecycle::ActDellExecute() {
  store::Cursor& mainCursor = data_.main();
  if (mainCursor.isEmpty()) {
    messages_.Show({"注意", "削除するデータがありません。", MessageIcon::Warning, kOk});
    return;
  }
  std::string title = Cp932ToUtf8(mainCursor.fieldText("TECH_TITLE"));
  if (title.empty()) title = RegNo();  // a dossier without a name goes by its number
  if (messages_.Show({kConfirm, "\"" + title + "\"を削除します。", MessageIcon::Question, kYes | kNo}) != kYes) return;
  const std::string regNo = RegNo();
  DeleteDossierPictures(data_.folder().Images(), regNo);
  DeleteDossierRows();
  mainCursor.deleteRow();
  // Every write of the deletion, the detail tables' too, is told if it failed.
  data_.SaveTable(mainCursor.table());
  ReportWriteFailures();
  store::ForgetSaveDateQuietly(data_.folder().Store(), regNo);
}

bool DossierLifecycle::Store() {
  if (!steps_.CheckDossier()) return false;
  SaveDossier();
  data_.main().post();
  // The rows are stored in memory: from here on the dossier is a stored one,
  // never dropped as an untouched new one, whatever happens to the files.
  form_.SetRecordTypeIndex(1);
  if (!data_.WriteChangedTables()) {
    // Nothing is lost: the rows stay in memory and the save state stays on,
    // so the user can make room and save again.
    ReportWriteFailures();
    form_.EnablePost();
    return false;
  }
  // The cleared pictures go only once the rows without them are on disk.
  DeletePendingPictures(data_.folder().Images());
  store::RecordSaveDateQuietly(data_.folder().Store(), RegNo());
  Notify(hooks_.stored);
  return true;
}

bool DossierLifecycle::ReportWriteFailures() {
  const std::vector<std::string> failures = data_.TakeWriteFailures();
  if (failures.empty()) return false;
  messages_.Show({"Tessaline",
                  UnwrittenFilesText(failures) +
                      "入力したデータは失われていません。ディスクの空き容量や書き込みの権限を確認してから、"
                      "もう一度保存してください。",
                  MessageIcon::Error, kOk});
  return true;
}

void DossierLifecycle::ActPostExecute() {
  if (messages_.Show({kConfirm, kSaveQuestion, MessageIcon::Question, kYes | kNo}) != kYes) return;
  if (!Store()) return;
  form_.SetRecordTypeIndex(1);
  data_.main().edit();
  form_.DisablePost();
}

bool DossierLifecycle::Discard() {
  RestorePendingPictures(data_.folder().Images(), RegNo());
  store::Cursor& mainCursor = data_.main();
  if (form_.RecordTypeIndex() != 0) {
    CancelDossier();
    mainCursor.cancel();
    Notify(hooks_.discarded);
    return false;
  }
  DropNewDossierRows();
  if (mainCursor.state() == CursorState::kInsert) {
    mainCursor.deleteRow();
  } else {
    mainCursor.cancel();
  }
  ReportWriteFailures();
  Notify(hooks_.discarded);
  return true;
}

DossierLifecycle::Outcome DossierLifecycle::SaveOrDiscard(bool& droppedNew) {
  droppedNew = false;
  if (!form_.PostButtonEnabled()) {
    // Nothing unsaved: an untouched new dossier is dropped.
    if (form_.RecordTypeIndex() == 0) {
      DropNewDossierRows();
      data_.main().cancel();
      droppedNew = true;
    }
    Notify(hooks_.discarded);
    return Outcome::kDone;
  }
  switch (messages_.Show({kConfirm, kSaveQuestion, MessageIcon::Information, kYes | kNo | kCancel})) {
    case kYes:
      return Store() ? Outcome::kDone : Outcome::kStay;
    case kNo:
      droppedNew = Discard();
      form_.DisablePost();
      return Outcome::kDone;
    default:
      return Outcome::kStay;
  }
}

void DossierLifecycle::ReturnToList() {
  form_.ShowListPage();
  form_.SetRecordTypeIndex(-1);
}

void DossierLifecycle::BitBtn2Click() {
  bool droppedNew = false;
  if (SaveOrDiscard(droppedNew) == Outcome::kStay) return;
  // A dropped new dossier leaves nothing to ask about.
  if (!droppedNew && !ChkCmpSheet()) return;
  ReturnToList();
}

void DossierLifecycle::ActCancelExecute() {
  if (messages_.Show(
          {kConfirm, "データの変更を取り消して、メニューに戻ります。", MessageIcon::Question, kOk | kCancel}) != kOk)
    return;
  Discard();
  form_.DisablePost();
  ReturnToList();
}

bool DossierLifecycle::WriteTables() {
  if (data_.WriteChangedTables()) return true;
  const std::string text = UnwrittenFilesText(data_.TakeWriteFailures()) +
                           "保存できなかった変更は、終了すると失われます。\r\n終了しますか？";
  return messages_.Show({"Tessaline", text, MessageIcon::Error, kYes | kNo, kNo}) == kYes;
}

bool DossierLifecycle::FormCloseQuery() {
  if (form_.OnListPage()) return true;
  bool droppedNew = false;
  if (!form_.PostButtonEnabled()) {
    if (form_.RecordTypeIndex() == 1) {
      CancelDossier();
    } else if (form_.RecordTypeIndex() == 0) {
      DropNewDossierRows();
      droppedNew = true;
    }
    data_.main().cancel();
    Notify(hooks_.discarded);
  } else if (SaveOrDiscard(droppedNew) == Outcome::kStay) {
    return false;
  }
  return droppedNew || ChkCmpSheet();
}

}  // namespace tessaline
