/*
 * Drives LhaArchiveReader through an archive. Extraction sends each admitted member's data into a
 * StagedExtraction that commits its files only at the end. Listing collects the headers and, when
 * asked, decodes each member's data to check it.
 */
#include "archive/lha_extract.h"

#include <algorithm>

#include "archive/archive_error.h"
#include "archive/wildcard.h"

namespace tessaline::archive {

std::vector<std::string> ExtractLhaArchive(const std::filesystem::path& archive, const std::filesystem::path& target,
                                           const std::vector<std::string>& patterns, const ExtractLimits& limits) {
  LhaArchiveReader reader = LhaArchiveReader::FromFile(archive.string());
  StagedExtraction staging(target, limits);
  while (std::optional<LhaMember> member = reader.Next()) {
    // Members are counted before any refusal or pattern test, so members skipped by the patterns
    // are counted too.
    staging.CountMember();
    if (member->is_link)
      throw ArchiveError("書庫内の \"" + JoinForMessage(member->path) + "\" はリンクのため、展開できません。");
    if (member->is_folder) {
      if (auto refusal = FolderRefusal(member->path)) throw ArchiveError(*refusal);
      continue;
    }
    const BareName bare = BareFileName(member->path);
    // A name that BareFileName rejects bypasses the pattern test and goes to Admit.
    if (bare.ok() && !patterns.empty() && std::none_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
          return WildcardMatch(p, bare.name);
        }))
      continue;
    const std::string name = staging.Admit(member->path, member->size);
    // The data is decoded straight into the staging sink inside Write, before Next moves to the
    // following member.
    staging.Write(name, [&](const StagedExtraction::Sink& sink) { reader.ReadData(sink); });
  }
  return staging.Commit();
}

std::vector<LhaMember> ListLhaArchive(const std::filesystem::path& archive, bool verify) {
  LhaArchiveReader reader = LhaArchiveReader::FromFile(archive.string());
  std::vector<LhaMember> members;
  while (std::optional<LhaMember> member = reader.Next()) {
    // Verification decodes the data without keeping it; folders and links are never read.
    if (verify && !member->is_folder && !member->is_link) reader.ReadData();
    members.push_back(std::move(*member));
  }
  return members;
}

}  // namespace tessaline::archive
