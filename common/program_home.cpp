/*
 * Decides where the program keeps its data. ProgramHomeSourcesOfProcess gathers the candidates
 * from environment variables and the executable's folder, ChooseProgramHome picks one in a fixed
 * order, and PrepareProgramHome fills a per-user choice with FillUserFolder and turns failures
 * into a message.
 */
#include "common/program_home.h"

#include <cstdlib>
#include <system_error>

#include "common/platform.h"
#include "common/user_folder.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// Symlinks are resolved where possible so that a link into /usr counts; on error the path is
// checked as given.
bool LiesUnderUsr(const fs::path& folder) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(folder, ec);
  const fs::path& checked = ec ? folder : resolved;
  auto part = checked.begin();
  return part != checked.end() && *part == "/" && ++part != checked.end() && *part == "usr";
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

ProgramHomeChoice ChooseProgramHome(const ProgramHomeSources& sources) {
  // Order: TESSALINE_HOME, a writable executable folder outside /usr, then XDG_DATA_HOME and HOME;
  // relative values of the last two are skipped.
  if (!sources.homeOverride.empty()) return {fs::path(sources.homeOverride), false};
  if (sources.executableFolderWritable && !LiesUnderUsr(sources.executableFolder))
    return {sources.executableFolder, false};
  const fs::path xdg(sources.xdgDataHome);
  if (xdg.is_absolute()) return {xdg / "tessaline", true};
  const fs::path home(sources.userHome);
  if (home.is_absolute()) return {home / ".local" / "share" / "tessaline", true};
  return {fs::path(), true};
}

ProgramHomeSources ProgramHomeSourcesOfProcess(const fs::path& executableFolder) {
  return ProgramHomeSources{
      .homeOverride = Variable("TESSALINE_HOME"),
      .executableFolder = executableFolder,
      .executableFolderWritable = platform::CanCreateFilesIn(executableFolder),
      .xdgDataHome = Variable("XDG_DATA_HOME"),
      .userHome = Variable("HOME"),
  };
}

PreparedProgramHome PrepareProgramHome(const ProgramHomeSources& sources) {
  const ProgramHomeChoice choice = ChooseProgramHome(sources);
  if (choice.root.empty())
    return {fs::path(), "プログラムフォルダに書き込めず、HOME も XDG_DATA_HOME も設定されていないため、"
                        "利用者用のフォルダを作れません。"};
  // A folder that is not per user is used as it stands, without filling.
  if (!choice.perUser) return {choice.root, ""};
  try {
    FillUserFolder(sources.executableFolder, choice.root);
  } catch (const fs::filesystem_error& error) {
    return {choice.root, "利用者用のフォルダ " + choice.root.string() + " を用意できません: " + error.what()};
  }
  return {choice.root, ""};
}

std::filesystem::path ExecutableFolder(const char* argv0) {
  const std::filesystem::path self = platform::RunningExecutable();
  if (!self.empty()) return self.parent_path();
  std::error_code ec;
  // Without a known executable, argv0 is made absolute against the current folder.
  return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace tessaline
