#pragma once
// TCmdOpt: builds an archiver command line piece by piece. Every append
// starts with a space; quoted items are written between double quotes.

#include <string>
#include <vector>

namespace tessaline::archive {

class TCmdOpt {
 public:
  // A space and t (the space even when t is empty).
  void AddText(const std::string& t);
  // " -<name><v>" unless v is -1.
  void AddNumber(const std::string& name, int v);
  // Unless t is the not-set marker: ' "-<name><t>"', or ' "<t>"' without a name.
  void AddQuoted(const std::string& name, const std::string& t);
  void AddList(const std::string& name, const std::vector<std::string>& list);
  // A folder ends in the path separator; empty and not-set folders add nothing.
  void AddFolder(const std::string& name, const std::string& t);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

inline constexpr char kPathSeparator = '/';

}  // namespace tessaline::archive
