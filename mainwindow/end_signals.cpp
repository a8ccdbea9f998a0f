/*
 * Carries SIGTERM, SIGHUP and SIGINT into Qt's event loop through a socket pair. The handler
 * writes the signal number to one end. A QSocketNotifier on the other end calls Arrived, which
 * writes the recovery file and exits. The descriptors are global because a signal handler can
 * reach no object.
 */
#include "mainwindow/end_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "mainwindow/frm_main.h"
#include "mainwindow/recovery_keeper.h"

namespace tessaline {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// [0] written by the handler, [1] read on the user's thread.
int g_pair[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void Handler(int number) {
  const int saved = errno;
  // One byte carries the signal number; the three numbers here fit in it.
  const auto byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
  errno = saved;
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

}  // namespace

EndSignals::EndSignals(TFrmMain& form) : QObject(&form), form_(form) {
  // SOCK_CLOEXEC keeps both ends out of programs started later.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
    throw std::runtime_error("no socket pair for the end signals");
  // A handler never waits, however many signals come.
  ::fcntl(g_pair[0], F_SETFL, ::fcntl(g_pair[0], F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Arrived);
  SetHandler(Handler);
}

EndSignals::~EndSignals() {
  // The default actions come back before the descriptors close, so a late signal does not write to
  // a closed descriptor.
  SetHandler(SIG_DFL);
  delete notifier_;
  ::close(g_pair[0]);
  ::close(g_pair[1]);
  g_pair[0] = g_pair[1] = -1;
}

void EndSignals::Arrived() {
  unsigned char number = 0;
  // A failed or empty read leaves the program running.
  if (::read(g_pair[1], &number, 1) != 1) return;
  if (RecoveryKeeper* recovery = form_.Recovery()) recovery->WriteLast();
  std::fprintf(stderr, "ended by signal %d\n", number);
  // std::_Exit ends without running destructors or atexit handlers, so the tables are not written
  // on the way out.
  std::_Exit(0);
}

}  // namespace tessaline
