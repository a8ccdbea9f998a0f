#pragma once
// The checks run before a dossier is saved, as one ordered list of named
// places. Each group of controls puts its checks at their places; a place
// nobody filled is passed over. Saving stops at the first failure; the check
// report collects every failure at once.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// What a failed check tells the user and where it sends them. Names are
// objectNames: the entry page, the sub-page (empty for none) and the control.
struct CheckFailure {
  std::string message;  // UTF-8
  std::string page;
  std::string subPage;
  int scroll = -1;  // scroll-bar position of the page; negative: unchanged
  std::string control;
  friend bool operator==(const CheckFailure&, const CheckFailure&) = default;
};

struct NamedCheck {
  // Looks without changing anything; nothing when the check passes.
  std::function<std::optional<CheckFailure>()> check;
  // Run only when a save is refused by this check (a picture slot is emptied,
  // for one); the check report never runs it.
  std::function<void()> refused;
};

class CheckChain {
 public:
  // The places in the order the checks run before a save.
  static const std::vector<std::string>& Places();

  // Puts a check at its place (replacing one there). Throws
  // std::invalid_argument for a name that is not a place.
  void Put(std::string_view place, NamedCheck check);
  void Remove(std::string_view place);
  bool Has(std::string_view place) const;

  // The first failure in place order, after running its `refused` step.
  std::optional<CheckFailure> RunForSave() const;
  // Every failure, in place order; changes nothing.
  std::vector<CheckFailure> Report() const;

 private:
  std::vector<std::pair<std::string, NamedCheck>> checks_;  // by place order
};

}  // namespace tessaline
