/*
 * Starts copies of the running test program as writer processes, with a pipe carrying each one's
 * standard output back. KillWriterDuringItsWrites reads the writer's 'w' and 'd' marks to time its
 * first round of writes and kills it during the second. RunWriter instead collects all output
 * until the writer ends. Both reap the child with waitpid and return its status.
 */
#include "tests/support/writer_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tessaline::test {

namespace {

// A child run of this test program with `args`; its output goes to `outFd`.
pid_t StartSelf(const std::vector<std::string>& args, int outFd) {
  // In the child, standard output becomes the pipe's write end before the program replaces itself
  // with its own executable.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outFd, STDOUT_FILENO);
    // execv needs non-const char pointers, so the arguments are copied into strings that the child
    // owns.
    std::vector<std::string> copies = args;
    std::string self = "/proc/self/exe";
    std::vector<char*> argv = {self.data()};
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // Reached only if execv fails, and 127 is the exit status the parent then reads.
    std::_Exit(127);
  }
  return pid;
}

}  // namespace

void UseMemoryForScratchFolders() {
  std::error_code ec;
  // Redirects only when /dev/shm is a writable directory. TMPDIR is overwritten, so
  // temp_directory_path resolves there afterwards.
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
}

bool SayToKiller(char what) { return ::write(STDOUT_FILENO, &what, 1) == 1; }

bool LowerFileSizeLimit(rlim_t bytes) {
  // Ignoring SIGXFSZ turns a write past the limit into an error return instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered{};
  ::getrlimit(RLIMIT_FSIZE, &lowered);
  lowered.rlim_cur = bytes;
  return ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

KilledWriter KillWriterDuringItsWrites(const std::vector<std::string>& args, std::mt19937& rng) {
  KilledWriter result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  const pid_t writer = StartSelf(args, pipeFds[1]);
  ::close(pipeFds[1]);
  const auto next = [&](char expected) {
    char got = 0;
    return ::read(pipeFds[0], &got, 1) == 1 && got == expected;
  };
  bool started = next('w');
  const auto firstStart = std::chrono::steady_clock::now();
  started = started && next('d');
  const auto writes = std::chrono::steady_clock::now() - firstStart;
  started = started && next('w');
  // For example, a first round of 10 ms and a draw of 0.5 kill the writer 5 ms after the second
  // 'w'. A draw above 1.0 can land after that round has ended.
  std::uniform_real_distribution<double> moment(0.0, 1.2);
  if (started) std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(writes * moment(rng)));
  ::kill(writer, SIGKILL);
  ::close(pipeFds[0]);
  ::waitpid(writer, &result.status, 0);
  result.reachedSecondRound = started;
  return result;
}

FinishedWriter RunWriter(const std::vector<std::string>& args) {
  FinishedWriter result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  const pid_t writer = StartSelf(args, pipeFds[1]);
  ::close(pipeFds[1]);
  // The read sees end of file only once every write end is closed: the parent's own end was closed
  // above, and the child's closes as it exits.
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(writer, &result.status, 0);
  return result;
}

}  // namespace tessaline::test
