/*
 * Checks submission archives without importing them. VerifyArchives reads each archive's size,
 * gets a largest-first order, and hands each archive to VerifyArchive on parallel workers, writing
 * each result into the slot of that archive's index. VerifyArchive turns any std::exception into a
 * result that keeps the default kFailed verdict. Verify extracts into a PrivateFolder and reports
 * kNotSubmission when extraction, the staging check, the edition test or the upgrade rejects the
 * data. Otherwise it opens the dossier read-only, runs the check report and adds the picture-file
 * checks. The private folder is removed when Verify returns, on every path.
 */
#include "exchange/archive_verification.h"

#include <algorithm>
#include <exception>
#include <random>
#include <system_error>

#include "common/string_helpers.h"
#include "dossier/check_report.h"
#include "dossier/picture_copies.h"
#include "exchange/archive_extraction.h"
#include "exchange/exchange_messages.h"
#include "exchange/exchange_tables.h"
#include "exchange/staged_pictures.h"
#include "exchange/staging_check.h"
#include "store/data_module.h"
#include "store/manage_version.h"
#include "store/parallel_work.h"
#include "store/value_ops.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

// Keeps the last message the upgrade shows: the reason when it refuses.
class LastMessage : public MessageService {
 public:
  // Never shows anything and always answers kOk; each message overwrites the previous text, so
  // only the last message's text is kept for NotSubmission to report.
  MessageButton Show(const Message& message) override {
    text = message.text;
    return kOk;
  }
  std::string text;
};

// A new folder of this check alone, removed with its contents at the end.
class PrivateFolder {
 public:
  explicit PrivateFolder(const fs::path& parent) {
    // Each thread seeds its own generator once from the random device, so parallel checks draw
    // folder names without sharing a generator.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // create_directory returns false when the path already exists, so a taken name draws a new
    // number; any other failure throws out of the constructor.
    do {
      path_ = parent / ("tessaline-verify-" + std::to_string(random()));
    } while (!fs::create_directory(path_));  // false: the name is taken
    // Replaces the default permissions with owner-only access, so the extracted files are not open
    // to other accounts.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace);
  }
  ~PrivateFolder() {
    // Errors are swallowed because a destructor must not throw; a folder that cannot be removed
    // stays behind.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Takes the verification by value, keeping the archive path already set, and replaces any problems
// with the single reason, leaving the failure's other fields blank and -1.
ArchiveVerification NotSubmission(ArchiveVerification checked, std::string reason) {
  checked.verdict = Verdict::kNotSubmission;
  checked.problems = {CheckFailure{std::move(reason), "", "", -1, ""}};
  return checked;
}

// The archive's picture files: those of its picture rows must be GIF or
// JPEG pictures (their size and width are checked with the slots), and no
// other file may come along (import leaves it behind unseen).
void CheckArchivePictures(const fs::path& folder, const store::Table& pictureRows, const std::vector<std::string>& members,
                          std::vector<CheckFailure>& problems) {
  std::vector<std::string> expected;
  // The staging table files are legitimate members too, so their names start the expected list
  // before any picture name.
  for (const ExchangeTable& table : ExchangeTables()) expected.push_back(StagingFileName(table.name));
  for (const store::RowId id : pictureRows.rowIds()) {
    const store::Row& row = pictureRows.row(id);
    const StagedPicture picture = StagedPictureOf(folder, pictureRows, row);
    if (picture.file.empty()) continue;  // a missing picture is the slot check's
    const std::string name = picture.file.filename().string();
    expected.push_back(name);
    // A file that is not GIF or JPEG is reported against the picture button named from the row's
    // IMAGES_TYPE; its name is still expected, so it is not reported a second time as a stray
    // file.
    if (!store::IsGifOrJpeg(picture.file))
      problems.push_back({message::PictureNotGifOrJpeg(name), "PageControl2", "", -1,
                          "BtnPICTURE_" + store::FieldText(row[static_cast<std::size_t>(
                                              pictureRows.requireField("IMAGES_TYPE"))])});
  }
  // Each extracted member is matched against the expected names ignoring case, so a member
  // nt_tbl_main.cds matches NT_TBL_MAIN.Cds; an unmatched member gets one problem per occurrence.
  for (const std::string& member : members) {
    const bool known = std::any_of(expected.begin(), expected.end(),
                                   [&](const std::string& name) { return EqualsIgnoringCase(name, member); });
    if (!known) problems.push_back({message::FileOfNoPictureRow(member), "", "", -1, ""});
  }
}

ArchiveVerification Verify(const ProgramFolder& program, const fs::path& archive, const fs::path& workParent) {
  ArchiveVerification checked;
  checked.archive = archive;
  // The folder lives for the whole call, so every early return below removes it; `folder` refers
  // into it and is valid only until then.
  const PrivateFolder work(workParent);
  const fs::path& folder = work.path();
  std::vector<std::string> members;
  // Extraction also fills the member list, which CheckArchivePictures needs at the end.
  if (const auto refusal = ExtractSubmissionArchive(archive, folder, &members)) return NotSubmission(checked, refusal->text);
  StagedTables staged = OpenStagingFolder(folder);
  if (!staged.problem.empty()) return NotSubmission(checked, staged.problem);
  if (store::EditionOf(folder) != "kw") return NotSubmission(checked, message::kOtherEditionData);
  if (!store::IsCurrentVersion(folder)) {
    // Older data is brought to the current layout as import brings it;
    // newer data, or data of no readable version, is refused as import refuses it.
    LastMessage upgrade;
    if (!store::UpgradeData(program, folder, upgrade)) return NotSubmission(checked, upgrade.text);
    // The upgrade rewrites the staged table files, so they are opened again to read the upgraded
    // layout.
    staged = OpenStagingFolder(folder);
    if (!staged.problem.empty()) return NotSubmission(checked, staged.problem);
  }
  // Taken before the tables are moved into dm below; the shared pointer keeps this table reachable
  // after that move.
  const std::shared_ptr<store::Table> pictureRows = staged.tables.at("NT_TBL_INFO_IMAGES");

  LastMessage none;  // opening for reading asks nothing
  // The images location is the extracted folder, so the checks see the archive's pictures rather
  // than the program's.
  store::TDM1 dm(program.WithImagesIn(folder), none);
  if (!dm.OpenDossierForReading(std::move(staged.tables))) return NotSubmission(checked, message::kNotOurData);
  checked.regNo = dm.main().fieldText("REG_NO");
  checked.title = dm.main().fieldText("TECH_TITLE");
  checked.problems = store::CheckReport(dm, checked.regNo);
  CheckArchivePictures(folder, *pictureRows, members, checked.problems);
  // kSound only when neither the check report nor the picture checks added a problem.
  checked.verdict = checked.problems.empty() ? Verdict::kSound : Verdict::kProblems;
  return checked;
}

}  // namespace

// A std::exception becomes a result with the kFailed default verdict and the exception text as its
// only problem; exceptions of other types are not caught here.
ArchiveVerification VerifyArchive(const ProgramFolder& program, const fs::path& archive, const fs::path& workParent) {
  try {
    return Verify(program, archive, workParent);
  } catch (const std::exception& error) {
    ArchiveVerification failed;
    failed.archive = archive;
    failed.problems = {CheckFailure{error.what(), "", "", -1, ""}};
    return failed;
  }
}

std::vector<ArchiveVerification> VerifyArchives(const ProgramFolder& program, std::span<const fs::path> archives,
                                                const fs::path& workParent) {
  // An archive whose size cannot be read counts as 0 and so sorts with the smallest.
  std::vector<std::uintmax_t> sizes;
  for (const fs::path& archive : archives) {
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(archive, unknown);
    sizes.push_back(unknown ? 0 : size);
  }
  // Results are sized up front and filled by index, so each worker writes only its own slot and
  // the input order is kept whatever order the work finishes in.
  std::vector<ArchiveVerification> results(archives.size());
  const std::vector<std::size_t> order = store::LargestFirst(sizes);
  store::RunInParallel(order, [&](std::size_t i) { results[i] = VerifyArchive(program, archives[i], workParent); });
  return results;
}

}  // namespace tessaline::exchange
