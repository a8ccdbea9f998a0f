// The platform calls on POSIX systems (Linux).
#include "common/platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, which POSIX requires a program to declare itself; RunProgram copies it.
extern char** environ;

namespace tessaline::platform {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// The step text becomes the what_arg of the thrown std::system_error.
[[noreturn]] void Throw(int error, const char* step) { throw std::system_error(error, std::generic_category(), step); }

void CloseQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// fsync on a descriptor opened with `flags`.
void Sync(const fs::path& path, int flags, std::error_code& ec) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    ec = LastError();
    return;
  }
  // The fsync result decides ec; a failing close afterwards is ignored.
  ec = ::fsync(fd) == 0 ? std::error_code() : LastError();
  CloseQuietly(fd);
}

// The pointers refer into texts, which must stay unchanged while they are used; the final nullptr
// ends the list as exec-style arrays require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Matches only a whole name: PATH does not override PATHEXT=x, because the character after the
// name must be '='.
bool Overridden(const char* entry, const std::vector<std::pair<std::string, std::string>>& environment) {
  for (const auto& [name, value] : environment)
    if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') return true;
  return false;
}

}  // namespace

fs::path WriteNewFlushedFile(const fs::path& prefix, std::string_view bytes) {
  // mkstemp replaces exactly six trailing X with letters and digits and creates the file
  // exclusively, so no existing file is reused.
  std::string pattern = prefix.string() + std::string(kUniqueNameLength, 'X');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) Throw(errno, "cannot create a temporary file");
  // errno is saved before close and unlink can change it, so the thrown error is the failing
  // step's.
  const auto fail = [&](const char* step) {
    const int error = errno;
    CloseQuietly(fd);
    ::unlink(pattern.c_str());
    Throw(error, step);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may store fewer bytes than asked, so the loop resumes at done; EINTR retries the same
    // chunk.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file with mode 0600; fchmod is not subject to the umask.
  if (::fchmod(fd, 0644) != 0) fail("cannot set permissions");
  if (::fsync(fd) != 0) fail("cannot flush");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(pattern.c_str());
    Throw(error, "cannot close");
  }
  return pattern;
}

void FlushFileContents(const fs::path& file, std::error_code& ec) { Sync(file, O_RDONLY, ec); }

void RenameOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  ec = ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

void FlushFolder(const fs::path& folder, std::error_code& ec) {
  // An empty parent, as for a bare file name, means the current folder.
  Sync(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY, ec);
  // A file system that cannot flush a folder has nothing to flush there.
  if (ec == std::errc::invalid_argument || ec == std::errc::not_supported) ec.clear();
}

// Each step runs only when the one before succeeded: the contents reach the disk before the rename
// can expose them, and the folder flush makes the rename durable.
void CommitFile(const fs::path& written, const fs::path& target, std::error_code& ec) {
  FlushFileContents(written, ec);
  if (!ec) RenameOver(written, target, ec);
  if (!ec) FlushFolder(target.parent_path(), ec);
}

void MakeOwnerWritable(const fs::path& path, std::error_code& ec) {
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

bool IsReadOnly(const fs::path& path) {
  struct stat info {};
  // A missing file gives false; only the owner's write bit counts, whoever runs the process.
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool IsProgramFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

bool CanCreateFilesIn(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

std::optional<std::int64_t> ModificationTime(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtime);
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
  ProgramRun run;
  std::vector<std::string> argTexts = {program.string()};
  argTexts.insert(argTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envTexts;
  for (char** e = environ; *e != nullptr; ++e)
    if (!Overridden(*e, environment)) envTexts.emplace_back(*e);
  for (const auto& [name, value] : environment) envTexts.push_back(name + "=" + value);
  std::vector<char*> argv = Pointers(argTexts);
  std::vector<char*> envp = Pointers(envTexts);

  int pipeEnds[2];
  // Close-on-exec keeps both ends out of the child; the dup2 action gives it a copy on standard
  // error without that flag.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.failure = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    run.failure = program.string() + ": " + std::strerror(spawned);
    return run;
  }
  run.started = true;
  char buffer[4096];
  // Reading until end of file before waitpid keeps the child from blocking on a full pipe.
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.errorOutput.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Only a normal exit yields a status; ending by a signal gives -1.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

FileLock::FileLock(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = file.string() + ": " + std::strerror(errno);
    return;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, which tells another holder from other
  // errors.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    error_ = file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  handle_ = fd;
}

FileLock::~FileLock() {
  if (held()) ::close(static_cast<int>(handle_));  // closing releases the lock
}

}  // namespace tessaline::platform
