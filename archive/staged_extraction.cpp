/*
 * Stages an extraction. The constructor makes the target and a randomly named hidden folder inside
 * it. Admit and Charge check each member's name and size against the limits, Write puts the
 * member's bytes into the hidden folder, and Commit moves every written file into the target. The
 * member count, the byte total and the folded names are kept across calls for one archive. The
 * destructor removes the hidden folder, and unless Commit finished it also removes the folders the
 * constructor had to create.
 */
#include "archive/staged_extraction.h"

#include <fstream>
#include <random>

#include "archive/archive_error.h"
#include "common/platform.h"

namespace tessaline::archive {
namespace fs = std::filesystem;
namespace {

// Only A–Z change, so "Readme.TXT" and "README.txt" both become "readme.txt", and Admit refuses
// whichever comes second.
std::string FoldAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

fs::path MakeStagingFolder(const fs::path& target) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory returns false when the name is already taken, so a clash tries a new random
  // name rather than reusing an existing folder.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = target / (".extracting-" + std::to_string(random() % 1000000000ULL));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
  }
  throw ArchiveError("展開先フォルダー \"" + target.string() + "\" に作業フォルダーを作成できません。");
}

}  // namespace

StagedExtraction::StagedExtraction(const fs::path& target, ExtractLimits limits) : target_(target), limits_(limits) {
  std::error_code ec;
  // Walks up while the path is missing, so created_ ends as the highest missing ancestor: for
  // /a/b/c with only /a present, created_ is /a/b. The root check stops the walk once parent_path
  // no longer changes.
  for (fs::path p = fs::absolute(target_, ec); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    created_ = p;
    if (p == p.parent_path()) break;
  }
  fs::create_directories(target_, ec);
  if (!fs::is_directory(target_)) throw ArchiveError("展開先フォルダー \"" + target.string() + "\" を作成できません。");
  staging_ = MakeStagingFolder(target_);
}

StagedExtraction::~StagedExtraction() {
  std::error_code ec;
  fs::remove_all(staging_, ec);
  // A failed extraction also takes back the folders it made for the target.
  if (!committed_ && !created_.empty()) fs::remove_all(created_, ec);
}

void StagedExtraction::CountMember() {
  if (++members_ > limits_.max_members)
    throw ArchiveError("書庫内のファイル数が上限（" + std::to_string(limits_.max_members) +
                       "）を超えているため、展開を中止しました。");
}

std::string StagedExtraction::Admit(const MemberPath& path, std::uint64_t size) {
  const BareName bare = BareFileName(path);
  if (!bare.ok()) throw ArchiveError(bare.refusal);
  if (!folded_names_.insert(FoldAscii(bare.name)).second)
    throw ArchiveError("書庫内に同じ名前のファイル \"" + bare.name + "\" が複数あるため、展開できません。");
  Charge(size);
  return bare.name;
}

void StagedExtraction::Charge(std::uint64_t bytes) {
  // Comparing with the remaining room rather than with total_ + bytes keeps the sum from wrapping.
  // For example, with a maximum of 100 and a total of 90, a charge of 11 throws and a charge of 10
  // passes.
  if (bytes > limits_.max_total_bytes - total_)
    throw ArchiveError("展開後のサイズが上限（" + std::to_string(limits_.max_total_bytes) +
                       " バイト）を超えるため、展開を中止しました。");
  total_ += bytes;
}

void StagedExtraction::Write(const std::string& bare_name, const std::function<void(const Sink&)>& produce) {
  std::ofstream out(staging_ / bare_name, std::ios::binary | std::ios::trunc);
  produce([&](std::span<const std::uint8_t> data) {
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  });
  // close flushes, so a failed flush also shows in the stream state checked next; only members
  // that pass reach names_ and Commit.
  out.close();
  if (!out) throw ArchiveError("ファイル \"" + bare_name + "\" を書き込めません。");
  names_.push_back(bare_name);
}

void StagedExtraction::CheckDestination(const std::string& name) const {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target_ / name, ec);
  if (!fs::exists(status) || fs::is_symlink(status)) return;  // a link is replaced, never followed
  if (!fs::is_regular_file(status))
    throw ArchiveError("展開先フォルダーに \"" + name + "\" という名前のフォルダーがあるため、展開できません。");
  if (platform::IsReadOnly(target_ / name))
    throw ArchiveError("展開先のファイル \"" + name + "\" は読み取り専用のため、置き換えられません。");
}

std::vector<std::string> StagedExtraction::Commit() {
  for (const std::string& name : names_) CheckDestination(name);
  // Files being replaced wait in a second hidden folder until every member is
  // in place, so a move that still fails can be undone.
  const fs::path replaced = MakeStagingFolder(target_);
  struct Placed {
    std::string name;
    bool replaced_a_file;
  };
  std::vector<Placed> placed;
  auto undo = [&] {
    std::error_code ec;
    // Works newest first: each placed file goes back into staging, and any file it displaced
    // returns from the second hidden folder.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
      platform::RenameOver(target_ / it->name, staging_ / it->name, ec);
      if (it->replaced_a_file) platform::RenameOver(replaced / it->name, target_ / it->name, ec);
    }
    fs::remove_all(replaced, ec);
  };
  for (const std::string& name : names_) {
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target_ / name, ec));
    ec.clear();  // a missing destination reports an error too
    if (exists) platform::RenameOver(target_ / name, replaced / name, ec);
    if (!ec) platform::RenameOver(staging_ / name, target_ / name, ec);
    if (ec) {
      // The failing member is not in placed yet, so its displaced file is put back here before
      // undo handles the earlier members.
      if (exists) platform::RenameOver(replaced / name, target_ / name, ec);
      undo();
      throw ArchiveError("ファイル \"" + name + "\" を展開先フォルダーに置けません。");
    }
    placed.push_back({name, exists});
  }
  std::error_code ec;
  fs::remove_all(replaced, ec);
  // Set only after every move, so the destructor removes created folders only when the extraction
  // did not finish.
  committed_ = true;
  return names_;
}

}  // namespace tessaline::archive
