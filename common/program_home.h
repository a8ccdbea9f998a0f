#pragma once
// Which folder the programs use as their program folder. A program folder the
// user cannot write (an installed package) is replaced by a per-user folder,
// filled from the installed one, so nothing is ever written under /usr.

#include <filesystem>
#include <string>

namespace tessaline {

// What the choice depends on; empty strings stand for unset variables.
struct ProgramHomeSources {
  std::string homeOverride;  // TESSALINE_HOME
  std::filesystem::path executableFolder;
  bool executableFolderWritable = true;
  std::string xdgDataHome;  // XDG_DATA_HOME
  std::string userHome;     // HOME
};

struct ProgramHomeChoice {
  std::filesystem::path root;  // empty when no folder can be named
  bool perUser = false;        // root is the per-user folder, to fill from executableFolder
};

// TESSALINE_HOME first; then the executable's folder unless it lies under
// /usr or cannot be written; then $XDG_DATA_HOME/tessaline (an absolute
// XDG_DATA_HOME only, as the XDG base directory rules say), by default
// ~/.local/share/tessaline.
ProgramHomeChoice ChooseProgramHome(const ProgramHomeSources& sources);

// The folder of the running executable (as the system tells it, else from
// `argv0`): the program folder of programs without Qt.
std::filesystem::path ExecutableFolder(const char* argv0);

// The sources as this process sees them (environment, write permission).
ProgramHomeSources ProgramHomeSourcesOfProcess(const std::filesystem::path& executableFolder);

struct PreparedProgramHome {
  std::filesystem::path root;
  std::string error;  // UTF-8, for the user; empty on success
};

// Chooses the folder and, for a per-user one, fills what is missing from the
// executable's folder.
PreparedProgramHome PrepareProgramHome(const ProgramHomeSources& sources);

}  // namespace tessaline
