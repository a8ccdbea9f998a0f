#pragma once
// Writes extracted members into a hidden folder inside the target and moves
// them into the target only when the whole archive has been read, so a
// refused, damaged or oversized archive leaves nothing behind. Members land
// under their bare names; the limits guard against archive bombs.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "archive/member_path.h"

namespace tessaline::archive {

struct ExtractLimits {
  std::size_t max_members = 10000;
  std::uint64_t max_total_bytes = std::uint64_t{2} << 30;
};

class StagedExtraction {
 public:
  StagedExtraction(const std::filesystem::path& target, ExtractLimits limits);
  ~StagedExtraction();
  StagedExtraction(const StagedExtraction&) = delete;
  StagedExtraction& operator=(const StagedExtraction&) = delete;

  // Counts one member (files and folders alike) against the member limit.
  void CountMember();
  // Accepts a file member of the given size under its bare name, or throws
  // ArchiveError (refused name, duplicate name, size limit).
  std::string Admit(const MemberPath& path, std::uint64_t size);
  // Counts bytes beyond a member's admitted size (for formats whose sizes
  // are not known in advance) against the size limit.
  void Charge(std::uint64_t bytes);
  // Writes an admitted member; `produce` hands its data to the sink in pieces.
  using Sink = std::function<void(std::span<const std::uint8_t>)>;
  void Write(const std::string& bare_name, const std::function<void(const Sink&)>& produce);
  // Moves every written file into the target, replacing files of the same
  // name; returns their names in order. Either every file is moved or the
  // target is left as it was (a folder or a read-only file in the way is
  // found before the first move).
  std::vector<std::string> Commit();

 private:
  void CheckDestination(const std::string& name) const;

  std::filesystem::path target_;
  std::filesystem::path staging_;
  std::filesystem::path created_;  // the first folder of the target we had to make
  bool committed_ = false;
  ExtractLimits limits_;
  std::size_t members_ = 0;
  std::uint64_t total_ = 0;
  std::vector<std::string> names_;
  std::set<std::string> folded_names_;
};

}  // namespace tessaline::archive
