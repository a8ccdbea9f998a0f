#pragma once
// The check of submission archives without taking them in: each archive is
// extracted into a private folder of its own (never the program folder's
// Temp/), checked as import checks it, brought to the current layout, and
// its dossier run through every format and completeness check and the
// checks of its pictures. The program folder gives only what comes with the
// program: the code tables, the layout templates and the condition
// definitions; its store is never read and nothing in it is written.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/program_folder.h"
#include "dossier/check_chain.h"

namespace tessaline::exchange {

enum class Verdict {
  kSound,          // one dossier, complete, no problem
  kProblems,       // one dossier, with the problems listed
  kNotSubmission,  // not a submission archive this program can read: the reason is the only problem
  kFailed,         // the check itself failed (the private folder could not be written …)
};

struct ArchiveVerification {
  std::filesystem::path archive;
  Verdict verdict = Verdict::kFailed;
  std::string regNo;  // as stored (CP932); empty unless the archive holds a dossier
  std::string title;  // TECH_TITLE as stored (CP932)
  std::vector<CheckFailure> problems;  // messages UTF-8
};

// Checks one archive in a new private folder below `workParent`, removed
// afterwards. Never throws.
ArchiveVerification VerifyArchive(const ProgramFolder& program, const std::filesystem::path& archive,
                                  const std::filesystem::path& workParent);

// Checks every archive, side by side on the machine's cores (each check owns
// its own tables), the results in the order of `archives`.
std::vector<ArchiveVerification> VerifyArchives(const ProgramFolder& program,
                                                std::span<const std::filesystem::path> archives,
                                                const std::filesystem::path& workParent);

}  // namespace tessaline::exchange
