/*
 * Builds one growing command-line string. Each method writes a leading space, and each one except
 * AddText adds nothing when its value is the not-set marker (-1 for numbers). This lets optional
 * settings be passed through without checks.
 */
#include "archive/cmd_opt.h"

#include "archive/archiver_options.h"

namespace tessaline::archive {

void TCmdOpt::AddText(const std::string& t) {
  text_ += ' ';
  text_ += t;
}

void TCmdOpt::AddNumber(const std::string& name, int v) {
  if (v == -1) return;
  text_ += " -" + name + std::to_string(v);
}

void TCmdOpt::AddQuoted(const std::string& name, const std::string& t) {
  if (t == kNotSet) return;
  text_ += ' ';
  if (name.empty())
    text_ += '"' + t + '"';
  else
    text_ += "\"-" + name + t + '"';
}

void TCmdOpt::AddList(const std::string& name, const std::vector<std::string>& list) {
  for (const std::string& item : list) AddQuoted(name, item);
}

void TCmdOpt::AddFolder(const std::string& name, const std::string& t) {
  if (t.empty() || t == kNotSet) return;
  // The folder "out" with name "o" becomes ' "-oout/"'; a folder that already ends in the
  // separator is not given a second one.
  AddQuoted(name, t.back() == kPathSeparator ? t : t + kPathSeparator);
}

}  // namespace tessaline::archive
