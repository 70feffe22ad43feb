#include "platform/ui/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace platform::ui {
namespace {

constexpr std::array<int, 3> kTerminationSignals{SIGTERM, SIGINT, SIGHUP};

// The signal handler only writes to a pipe, which is all it may safely do; the message
// loop reads the pipe and does the rest.
std::array<int, 2> wake_up{-1, -1};
volatile std::sig_atomic_t received = 0;

void on_signal(int number) {
  const int saved_errno = errno;
  received = number;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wake_up[1], &byte, 1);
  errno = saved_errno;
}

void end_program() {
  char bytes[16];
  while (read(wake_up[0], bytes, sizeof bytes) > 0) {
  }
  QApplication::closeAllWindows();
  // Also ends the event loop of a modal dialog the signal arrived in.
  QCoreApplication::exit(EXIT_FAILURE);
}

}  // namespace

void end_cleanly_on_termination_signals() {
  if (wake_up[0] >= 0 || pipe2(wake_up.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(wake_up[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, end_program);

  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kTerminationSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

void die_of_termination_signal() {
  const int number = received;
  if (number == 0) return;
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace platform::ui
