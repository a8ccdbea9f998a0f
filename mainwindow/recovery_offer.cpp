#include "mainwindow/recovery_offer.h"

#include <cstdio>

#include <QTabWidget>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "dossier/recovered_dossier.h"
#include "mainwindow/dossier_lifecycle.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/picture_files.h"
#include "mainwindow/recovery_keeper.h"
#include "pages/entry_pages.h"

namespace tessaline {
namespace {

constexpr const char* kConfirm = "確認";

std::string ClockText(const std::string& stamp) {
  // "yyyymmddhhnnss"
  if (stamp.size() < 12) return "";
  return std::to_string(std::stoi(stamp.substr(8, 2))) + "時" + stamp.substr(10, 2) + "分";
}

// Yes, or No answered twice; a No taken back asks the first question again.
bool UserRecovers(const store::RecoveryState& state, MessageService& messages) {
  for (;;) {
    if (messages.Show({kConfirm, RecoveryQuestion(state), MessageIcon::Question, kYes | kNo}) == kYes) return true;
    if (messages.Show({kConfirm, "復元しない編集は削除されます。よろしいですか？", MessageIcon::Warning, kYes | kNo,
                       kNo}) == kYes)
      return false;
  }
}

void ShowPage(TFrmMain& form, const std::string& name) {
  if (name.empty()) return;
  // One of the dossier's pages (the list is index 0).
  if (auto* page = form.findChild<QWidget*>(QString::fromStdString(name)); form.PageControl()->indexOf(page) > 0)
    form.ShowField(page, -1, nullptr);
}

// Puts the recovered rows into the tables and opens the dossier as Edit does.
void OpenRecovered(TFrmMain& form, store::TDM1& data, DossierLifecycle& lifecycle, RecoveryKeeper& keeper,
                   store::RecoveryState state, const std::filesystem::path& file) {
  const bool same = store::TargetOf(data, state) == store::RecoveryTarget::kSameDossier;
  std::string regNo = state.regNo;
  store::DossierRows rows = std::move(state.rows);
  if (!same) {
    // A number of its own: the old one may be taken or changed meanwhile.
    regNo = data.NewRegNo();
    data.main().cancel();
    rows = store::RenumberedRows(std::move(rows), regNo);
    store::CopyPicturesToNumber(data.folder().Images(), rows, regNo);
    // The stored dossier keeps its own pictures: those the edit set aside
    // get their names back (the edit's own went along as copies).
    if (!state.newDossier) RestorePendingPictures(data.folder().Images(), state.regNo);
  }
  RecoveredDossier recovered{regNo, store::StoredDossierRows(data, regNo), same ? state.storedDigest : "", file};
  store::ReplaceDossierRows(data, regNo, rows);
  data.main().locate({"REG_NO"}, {store::Value(regNo)});
  lifecycle.ActEditExecute();
  if (!same) form.SetRecordTypeIndex(TFrmMain::kNewDossier);
  form.EnablePost();
  ShowPage(form, state.page);
  keeper.Recovered(std::move(recovered));
}

}  // namespace

std::string RecoveryQuestion(const store::RecoveryState& state) {
  return "前回、保存されずに終了した編集が残っています。\r\n（技術名称：" + Cp932ToUtf8(state.title) + "、" +
         ClockText(state.writtenAt) + "）\r\n復元しますか？";
}

bool OfferRecovery(TFrmMain& form, store::TDM1& data, DossierLifecycle& lifecycle, RecoveryKeeper& keeper,
                   MessageService& messages) {
  // A write cut short by a crash leaves its temporary file; the file it was
  // to replace is whole.
  store::RemoveLeftoverTemporaryFiles(store::RecoveryFolder(data.folder().Store()));
  for (const std::filesystem::path& file : store::LeftRecoveryFiles(data.folder().Store())) {
    store::RecoveryState state;
    try {
      state = store::ReadRecoveryFile(file);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "recovery file unreadable: %s\n", error.what());
      const std::filesystem::path aside = store::SetRecoveryFileAside(file);
      messages.Show({"Tessaline",
                     "前回、保存されずに終了した編集のファイルを読み込めませんでした。\r\n"
                     "ファイルは削除せずに、次の名前で残しました。\r\n" +
                         (aside.empty() ? file : aside).string(),
                     MessageIcon::Warning, kOk});
      continue;
    }
    if (UserRecovers(state, messages)) {
      OpenRecovered(form, data, lifecycle, keeper, std::move(state), file);
      return true;  // the files left besides wait for the next start
    }
    // The edit is given up: the pictures it set aside get their names back.
    if (!state.newDossier) RestorePendingPictures(data.folder().Images(), state.regNo);
    store::RemoveRecoveryFile(file);
  }
  return false;
}

}  // namespace tessaline
