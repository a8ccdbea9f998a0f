/*
 * Renders the verification results of submission archives for tessaline verify, either as
 * tab-separated lines or as one JSON array, and derives the exit status from their verdicts.
 * Numbers and titles are converted from CP932 to UTF-8 in both forms, while file names are written
 * as the path's own string.
 */
#include "apps/tessaline/verify_report.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/tessaline/cli_commands.h"
#include "apps/tessaline/console_messages.h"
#include "common/cp932_codec.h"

namespace tessaline::cli {

namespace {

// kFailed breaks out to the shared return below, so any value outside the four cases also gets
// "failed".
const char* VerdictName(exchange::Verdict verdict) {
  switch (verdict) {
    case exchange::Verdict::kSound:
      return "sound";
    case exchange::Verdict::kProblems:
      return "problems";
    case exchange::Verdict::kNotSubmission:
      return "not a submission archive";
    case exchange::Verdict::kFailed:
      break;
  }
  return "failed";
}

}  // namespace

void WriteVerificationLines(std::span<const exchange::ArchiveVerification> checked, std::ostream& out) {
  for (const exchange::ArchiveVerification& archive : checked) {
    // Problem lines start with a tab so that they sit under their archive's line; an archive
    // without problems is a single line.
    out << archive.archive.string() << '\t' << Cp932ToUtf8(archive.regNo) << '\t' << Cp932ToUtf8(archive.title)
        << '\n';
    for (const CheckFailure& problem : archive.problems)
      out << '\t' << ReplaceLineBreaks(problem.message, " ") << '\t' << problem.page << '\t' << problem.control << '\n';
  }
}

void WriteVerificationJson(std::span<const exchange::ArchiveVerification> checked, std::ostream& out) {
  nlohmann::json archives = nlohmann::json::array();
  for (const exchange::ArchiveVerification& archive : checked) {
    nlohmann::json problems = nlohmann::json::array();
    for (const CheckFailure& problem : archive.problems)
      problems.push_back(
          {{"message", ReplaceLineBreaks(problem.message, "\n")}, {"page", problem.page}, {"field", problem.control}});
    archives.push_back({{"file", archive.archive.string()},
                        {"verdict", VerdictName(archive.verdict)},
                        {"regNo", Cp932ToUtf8(archive.regNo)},
                        {"title", Cp932ToUtf8(archive.title)},
                        {"problems", std::move(problems)}});
  }
  // A file name need not be UTF-8: its stray bytes become U+FFFD.
  out << archives.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// The tests run in order of severity: one archive that is not a submission gives 2 even when
// others failed, and an empty list gives 0.
int VerificationExit(std::span<const exchange::ArchiveVerification> checked) {
  const auto any = [&](auto test) { return std::any_of(checked.begin(), checked.end(), test); };
  if (any([](const auto& a) { return a.verdict == exchange::Verdict::kNotSubmission; })) return kBadInputFile;
  if (any([](const auto& a) { return a.verdict != exchange::Verdict::kSound; })) return kReportedError;
  return kSuccess;
}

}  // namespace tessaline::cli
