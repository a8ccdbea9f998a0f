#pragma once
// Which rules each control of the entry pages follows, as data: one row per
// control, found by the control's name.

#include <span>
#include <string_view>

namespace tessaline::pages {

enum class ChangeRule {
  kNone,
  kPostChange,    // BtnPostChange
  kPostChangeSP,  // BtnPostChangeSP
  kSummary,       // SUMMARYChange
  kMemo,          // DBMemoChange: the blank rule only
  kPostCode,      // PostCodeEditChange
  kOtherGoal,     // TERGET_OTHER_YNClick
};

enum class ExitRule {
  kNone,
  kEditExit,
  kEditExitSP,
  kDescExit,
  kSummaryExit,  // DESCExit, whatever the table's state
  kDescExitPatent,
  kRoundValueDown,
  kPostCode,  // UsuallyEditExit (entering: UsuallyEditEnter)
};

enum class KeyRule {
  kNone,
  kChkValue,
  kCheckKeyPress,
  kYear,  // TECH_DVLP_YEARKeyPress
  kChkLevel,
  kCheckBlank,  // ChangeCheckBoxKeyPress
  kOtherGoalBlank,
};

struct FieldBinding {
  std::string_view name;
  ChangeRule change;
  ExitRule exit;
  KeyRule key;
  bool enterMovesOn;
  bool latinOnly;  // the input method stays off
};

std::span<const FieldBinding> FieldBindings();
// Nothing for a control without rules.
const FieldBinding* BindingOf(std::string_view name);

}  // namespace tessaline::pages
