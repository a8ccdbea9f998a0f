/*
 * Reads an strace log of file, descriptor and sync calls and reports breaches of a write order. A
 * watched file may reach its name only by a rename, after its bytes were flushed, with the
 * rename's folder flushed afterwards, and a store file may never be opened for writing or
 * truncated in place. CheckWriteOrder rejoins calls split across processes and parses each line
 * into a Call. Checker follows each path's FileState through opens, writes, flushes, renames and
 * removals, and Finish adds what is still open at the end. TraceOptions gives the strace flags
 * this parsing relies on.
 */
#include "tests/durability/trace_checker.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace tessaline::test {

namespace fs = std::filesystem;

namespace {

// One completed call of the trace: its name, its arguments as written, and
// what it returned (the descriptor's path for an open, with -y).
struct Call {
  std::string name;
  // Arguments as strace wrote them, quotes, brackets and -y paths included.
  std::vector<std::string> args;
  // Everything after " = ", such as "3</a/b>" for an open, or "-1 ENOENT (...)".
  std::string result;
  // The whole call text, quoted in breach messages.
  std::string line;
};

// Splits "name(a, b, c) = r" at the top-level commas, minding quotes and
// the brackets strace writes around flags, structures and -y paths.
std::optional<Call> ParseCall(const std::string& text) {
  const std::size_t open = text.find('(');
  // A line with no bracket, or one beginning with a bracket, has no call name.
  if (open == std::string::npos || open == 0) return std::nullopt;
  Call call;
  call.name = text.substr(0, open);
  for (char c : call.name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
  int depth = 0;
  bool quoted = false;
  std::string current;
  std::size_t i = open + 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      current += c;
      if (c == '\\' && i + 1 < text.size()) current += text[++i];
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    // A '<' counts as a bracket only right after a digit, as in the -y form 3</a/b>, so commas
    // inside such a path stay in one argument.
    if (c == '(' || c == '[' || c == '{' || (c == '<' && !current.empty() && std::isdigit(static_cast<unsigned char>(current.back())))) ++depth;
    // A closing bracket inside an argument is kept and skips the checks below, so a nested ')'
    // never ends the argument list.
    if ((c == ')' || c == ']' || c == '}' || c == '>') && depth > 0) {
      --depth;
      current += c;
      continue;
    }
    // The first ')' at depth 0 ends the list; i stays on it, and the result is searched from
    // there.
    if (c == ')' && depth == 0) break;
    if (c == ',' && depth == 0) {
      call.args.push_back(current);
      current.clear();
      // For example, "openat(AT_FDCWD, \"x\", O_RDONLY) = 3" gives the args AT_FDCWD, "x" and
      // O_RDONLY.
      ++i;  // the space after the comma
      continue;
    }
    current += c;
  }
  // Without a closing bracket the line is cut short and gives no call.
  if (i >= text.size()) return std::nullopt;
  if (!current.empty()) call.args.push_back(current);
  // Searching from the closing bracket keeps an " = " inside an argument from being taken for the
  // result.
  const std::size_t equals = text.find(" = ", i);
  if (equals == std::string::npos) return std::nullopt;
  call.result = text.substr(equals + 3);
  call.line = text;
  return call;
}

// A string argument as the program gave it: strace's escapes undone.
std::string Unquote(const std::string& arg) {
  std::string out;
  const std::size_t first = arg.find('"');
  // An argument with no quote, such as a flag or a number, unquotes to an empty string.
  if (first == std::string::npos) return out;
  for (std::size_t i = first + 1; i < arg.size() && arg[i] != '"'; ++i) {
    if (arg[i] != '\\' || i + 1 >= arg.size()) {
      out += arg[i];
      continue;
    }
    const char e = arg[++i];
    // Octal escapes take up to three digits: \303 gives 3*64 + 0*8 + 3 = 195. The inner loop
    // leaves i past the last digit, and --i undoes the outer loop's ++i.
    if (e >= '0' && e <= '7') {
      int value = 0;
      for (int n = 0; n < 3 && i < arg.size() && arg[i] >= '0' && arg[i] <= '7'; ++n, ++i) value = value * 8 + (arg[i] - '0');
      --i;
      out += static_cast<char>(value);
    } else if (e == 'x' && i + 2 < arg.size()) {
      out += static_cast<char>(std::stoi(arg.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // \n, \t and \r become their control characters; any other escaped character, such as \" or
      // \\, stands for itself.
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
  }
  return out;
}

// The path -y writes after a descriptor ("3</a/b>"), without the mark of a
// file deleted meanwhile; empty when there is none.
fs::path DescriptorPath(const std::string& arg) {
  // From "3</a/b>" this gives "/a/b"; rfind takes the last '>', so a '>' inside the path stays in
  // it.
  const std::size_t open = arg.find("</");
  const std::size_t close = arg.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  std::string path = arg.substr(open + 1, close - open - 1);
  // " (deleted)" is 10 characters long.
  if (path.ends_with(" (deleted)")) path.resize(path.size() - 10);
  // Normalized so the result compares equal to paths built by PathArg and to the watched folders.
  return fs::path(path).lexically_normal();
}

// strace writes a failure as "-1 ERRNO (...)" and an unknown result as "?"; both count as failed.
bool Succeeded(const Call& call) { return !call.result.starts_with("-1") && !call.result.starts_with("?"); }

// Matches whole '|'-separated items only, so a flag never matches inside a longer name. For
// example, "O_WRONLY|O_CREAT|O_EXCL" holds O_EXCL.
bool HasFlag(const std::string& flags, std::string_view flag) {
  std::size_t start = 0;
  while (start <= flags.size()) {
    const std::size_t end = std::min(flags.find('|', start), flags.size());
    if (std::string_view(flags).substr(start, end - start) == flag) return true;
    start = end + 1;
  }
  return false;
}

struct FileState {
  bool created = false;  // made by this trace as a new file (O_EXCL)
  bool openedForWriting = false;
  bool written = false;
  bool unflushed = false;  // written since its last flush
  bool renamed = false;    // reached its present name by a rename
  std::string line;        // where it was opened
};

class Checker {
 public:
  // The folders are normalized once, so Under compares paths of the same form.
  Checker(const WatchedFolders& watched, fs::path workingFolder) : workingFolder_(std::move(workingFolder)) {
    for (const fs::path& folder : watched.store) store_.push_back(folder.lexically_normal());
    for (const fs::path& folder : watched.destinations) destinations_.push_back(folder.lexically_normal());
  }

  void Take(const Call& call) {
    const std::string& n = call.name;
    if (n == "open" || n == "openat" || n == "creat") return Opened(call);
    // The written descriptor is argument 0 for these calls and argument 2, the output, for
    // copy_file_range and splice. Calls not named here are ignored.
    if (n == "write" || n == "pwrite64" || n == "writev" || n == "pwritev" || n == "pwritev2" || n == "sendfile")
      return Written(call, 0);
    if (n == "copy_file_range" || n == "splice") return Written(call, 2);
    if (n == "fsync" || n == "fdatasync") return Flushed(call);
    if (n == "sync" || n == "syncfs") return FlushedAll(call);
    if (n == "ftruncate") return Truncated(call, DescriptorPath(call.args.at(0)));
    if (n == "truncate") return Truncated(call, PathArg(call, std::nullopt, 0));
    if (n == "rename") return Renamed(call, PathArg(call, std::nullopt, 0), PathArg(call, std::nullopt, 1));
    if (n == "renameat" || n == "renameat2") return Renamed(call, PathArg(call, 0, 1), PathArg(call, 2, 3));
    if (n == "unlink") return Removed(call, PathArg(call, std::nullopt, 0));
    if (n == "unlinkat") return Removed(call, PathArg(call, 0, 1));
  }

  WriteOrder Finish() {
    // A watched file that was opened for writing and written but never renamed onto its name
    // breaches. Store files opened in place were stored with openedForWriting false, because
    // Opened already reported them.
    for (const auto& [path, state] : files_)
      if (state.openedForWriting && state.written && !state.renamed && Watched(path))
        Breach(state.line, path.string() + " was written under its own name, not renamed into place");
    // Any folder still awaiting a flush after a rename into it.
    for (const auto& [folder, line] : unflushedFolders_)
      Breach(line, "the folder " + folder.string() + " was not flushed after this rename");
    return {breaches_, renamedInto_};
  }

 private:
  // A path counts as under a folder when its relative path neither is empty nor starts with "..".
  // "/s/Store/a.cds" against "/s/Store" gives "a.cds" (under); "/s/Images/x" gives "../Images/x"
  // (not under).
  static bool Under(const fs::path& path, const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
      const fs::path relative = path.lexically_relative(folder);
      if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
  }
  bool InStore(const fs::path& path) const { return Under(path, store_); }
  bool Watched(const fs::path& path) const { return InStore(path) || Under(path, destinations_); }

  // A path argument, relative ones taken from the folder of the descriptor
  // argument `dirArg` (or the working folder).
  fs::path PathArg(const Call& call, std::optional<std::size_t> dirArg, std::size_t pathArg) const {
    const fs::path path = Unquote(call.args.at(pathArg));
    if (path.is_absolute()) return path.lexically_normal();
    // With -y the folder argument names its path (AT_FDCWD too).
    fs::path base = dirArg ? DescriptorPath(call.args.at(*dirArg)) : fs::path();
    // With no descriptor argument, or none showing a path, relative paths resolve against the
    // working folder given to the checker.
    if (base.empty()) base = workingFolder_;
    return (base / path).lexically_normal();
  }

  void Breach(const std::string& line, const std::string& what) { breaches_.push_back(what + "\n    at: " + line); }

  void Opened(const Call& call) {
    if (!Succeeded(call)) return;
    // Every file is followed (a temporary file outside the watched names
    // may be renamed onto one); the rules hold for the watched ones.
    const fs::path path = DescriptorPath(call.result);
    // creat has no flags argument, so its fixed flags are supplied; openat's flags are argument 2,
    // open's argument 1.
    const std::string flags = call.name == "creat" ? "O_WRONLY|O_CREAT|O_TRUNC" : call.args.at(call.name == "openat" ? 2 : 1);
    // Read-only opens leave no state.
    if (!HasFlag(flags, "O_WRONLY") && !HasFlag(flags, "O_RDWR")) return;
    // Only O_CREAT with O_EXCL marks a file as new, which later allows Truncated to pass it.
    const bool created = HasFlag(flags, "O_CREAT") && HasFlag(flags, "O_EXCL");
    const bool inPlace = !created && InStore(path);
    // A file of the store opened in place is one breach, reported here.
    files_[path] = FileState{.created = created, .openedForWriting = !inPlace, .line = call.line};
    if (inPlace)
      Breach(call.line, path.string() + (HasFlag(flags, "O_TRUNC") ? " was opened with O_TRUNC and written over in place"
                                                                   : " was opened for writing in place"));
  }

  void Written(const Call& call, std::size_t fdArg) {
    if (!Succeeded(call)) return;
    const fs::path path = DescriptorPath(call.args.at(fdArg));
    if (path.empty()) return;  // a pipe or a socket
    FileState& state = files_[path];
    // A path with no line from an open takes the write's line as its place in messages.
    if (state.line.empty()) state.line = call.line;
    state.written = true;
    state.unflushed = true;
  }

  void Flushed(const Call& call) {
    if (!Succeeded(call)) return;
    const fs::path path = DescriptorPath(call.args.at(0));
    // fsync on a file clears its unflushed mark; fsync on a folder's descriptor clears the rename
    // waiting for that folder's flush.
    if (const auto file = files_.find(path); file != files_.end()) file->second.unflushed = false;
    unflushedFolders_.erase(path);
  }

  void FlushedAll(const Call& call) {
    if (!Succeeded(call)) return;
    // sync or syncfs clears every pending file and folder at once.
    for (auto& [path, state] : files_) state.unflushed = false;
    unflushedFolders_.clear();
  }

  void Truncated(const Call& call, const fs::path& path) {
    if (!Succeeded(call) || !Watched(path)) return;
    const auto file = files_.find(path);
    // Only store files that this trace did not create with O_EXCL breach; a truncate in a
    // destination folder does not.
    if ((file == files_.end() || !file->second.created) && InStore(path))
      Breach(call.line, path.string() + " was truncated in place");
  }

  void Renamed(const Call& call, const fs::path& from, const fs::path& to) {
    // Renames between two unwatched paths are ignored.
    if (!Succeeded(call) || (!Watched(from) && !Watched(to))) return;
    FileState moved;
    // The source's state moves to the new name. A source never seen starts from a default state,
    // which has nothing unflushed.
    if (const auto file = files_.find(from); file != files_.end()) {
      moved = file->second;
      files_.erase(file);
      if (moved.unflushed) Breach(call.line, from.string() + " was renamed before its bytes were flushed");
    }
    moved.renamed = true;
    // renamed marks the file as having reached its name properly, so Finish accepts it.
    files_[to] = moved;
    if (Watched(to)) renamedInto_.push_back(to);
    // The destination folder must now be flushed; a later rename into the same folder replaces the
    // line kept.
    unflushedFolders_[to.parent_path()] = call.line;
  }

  void Removed(const Call& call, const fs::path& path) {
    // Forgetting a deleted path keeps a removed temporary file from being reported by Finish.
    if (Succeeded(call)) files_.erase(path);
  }

  std::vector<fs::path> store_;
  std::vector<fs::path> destinations_;
  fs::path workingFolder_;
  std::map<fs::path, FileState> files_;
  std::map<fs::path, std::string> unflushedFolders_;  // folder → the rename that awaits its flush
  std::vector<std::string> breaches_;
  std::vector<fs::path> renamedInto_;
};

}  // namespace

std::vector<std::string> TraceOptions(const fs::path& traceFile) {
  // -f follows child processes and threads, -qq drops attach and exit notes, -y writes descriptor
  // paths for DescriptorPath, -s 8 limits printed strings to eight bytes, and signals are not
  // shown.
  return {"-f", "-qq", "-y", "-s", "8", "-e", "signal=none", "-e", "trace=%file,%desc,sync,syncfs", "-o", traceFile.string()};
}

WriteOrder CheckWriteOrder(std::string_view trace, const WatchedFolders& watched,
                                         const fs::path& workingFolder) {
  Checker checker(watched, workingFolder);
  // When another process's line interrupts a call, strace writes "... <unfinished ...>" and later
  // "<... name resumed> rest"; the halves are rejoined by pid.
  std::map<std::string, std::string> unfinished;  // pid → the start of its call
  std::size_t start = 0;
  while (start < trace.size()) {
    const std::size_t end = std::min(trace.find('\n', start), trace.size());
    std::string line(trace.substr(start, end - start));
    start = end + 1;
    // "PID call(...)" when several processes or threads are traced.
    std::string pid;
    const std::size_t space = line.find(' ');
    // A pid prefix is taken only when every character before the first space is a digit.
    if (space != std::string::npos && space > 0 &&
        line.find_first_not_of("0123456789") == space) {
      pid = line.substr(0, space);
      line = line.substr(space + 1);
      while (line.starts_with(' ')) line.erase(0, 1);
    }
    if (const std::size_t cut = line.find(" <unfinished ...>"); cut != std::string::npos) {
      unfinished[pid] = line.substr(0, cut);
      continue;
    }
    if (line.starts_with("<... ")) {
      const std::size_t resumed = line.find(" resumed>");
      // A resumed line without the marker is skipped.
      if (resumed == std::string::npos) continue;
      // " resumed>" is 9 characters long, so the rest starts right after it and completes the kept
      // start.
      line = unfinished[pid] + line.substr(resumed + 9);
      unfinished.erase(pid);
    }
    // Lines that are not calls, such as exit notes, are skipped.
    if (const std::optional<Call> call = ParseCall(line)) checker.Take(*call);
  }
  return checker.Finish();
}

}  // namespace tessaline::test
