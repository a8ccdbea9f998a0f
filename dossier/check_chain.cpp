/*
 * Keeps named checks in a vector ordered by each name's index in the fixed Places list. Put looks
 * up the index, drops any check already at that place, and inserts before the first entry with a
 * later index. RunForSave walks that order and stops at the first failure. Report runs every
 * check.
 */
#include "dossier/check_chain.h"

#include <algorithm>
#include <stdexcept>

namespace tessaline {

const std::vector<std::string>& CheckChain::Places() {
  // Pictures and text tables of a section stand together; the evaluations
  // fall into their three independent groups.
  static const std::vector<std::string> places = {
      "TechTitle",          "DevelopmentYear",     "EntryDate",          "PostCodeTechnical",
      "PostCodeSales",      "PictureA",            "SummaryTable",       "PictureB",
      "NoveltyTable",       "UnitCostTable",       "PictureS",           "MethodTable",
      "RecordCountMoc",     "RecordCountPublic",   "RecordCountPrivate", "EvaluationMinistry",
      "EvaluationPrivate",  "EvaluationOther",     "PictureT",           "TestsTable",
      "PictureG",           "PictureH",            "PictureI",
  };
  // The list is a function-local static, built once on the first call.
  return places;
}

namespace {

std::ptrdiff_t PlaceIndex(std::string_view place) {
  const auto& places = CheckChain::Places();
  const auto found = std::find(places.begin(), places.end(), place);
  if (found == places.end()) throw std::invalid_argument("no check place named " + std::string(place));
  return found - places.begin();
}

}  // namespace

void CheckChain::Put(std::string_view place, NamedCheck check) {
  const std::ptrdiff_t index = PlaceIndex(place);
  // Removing first keeps at most one entry per place, so replacing a check leaves no duplicate.
  Remove(place);
  // For example, with PictureA (5) and PictureB (7) present, putting SummaryTable (6) goes before
  // PictureB. A place later than every present one goes at the end.
  const auto at = std::find_if(checks_.begin(), checks_.end(),
                               [index](const auto& entry) { return PlaceIndex(entry.first) > index; });
  checks_.emplace(at, std::string(place), std::move(check));
}

void CheckChain::Remove(std::string_view place) {
  // A place with no check is simply left alone.
  std::erase_if(checks_, [place](const auto& entry) { return entry.first == place; });
}

bool CheckChain::Has(std::string_view place) const {
  return std::any_of(checks_.begin(), checks_.end(), [place](const auto& entry) { return entry.first == place; });
}

std::optional<CheckFailure> CheckChain::RunForSave() const {
  for (const auto& [place, check] : checks_) {
    std::optional<CheckFailure> failure = check.check();
    if (!failure) continue;
    // Only the first failing check's refused step runs, and the checks after it are never run.
    if (check.refused) check.refused();
    return failure;
  }
  return std::nullopt;
}

std::vector<CheckFailure> CheckChain::Report() const {
  std::vector<CheckFailure> failures;
  for (const auto& [place, check] : checks_) {
    // Every check runs; refused steps never do.
    if (std::optional<CheckFailure> failure = check.check()) failures.push_back(std::move(*failure));
  }
  return failures;
}

}  // namespace tessaline
