/*
 * Asks the terminal about itself in one blocking exchange: the queries go out, and the replies are
 * decoded and gathered until the closing one or a deadline. The steps nest, and their order
 * matters. Signals are held before the modes change and released after they are put back, so none
 * of those held can end or stop the program with echo still off.
 */
#include "console/backends/terminal/terminal_answers.h"
#include "console/backends/common/host_clock.h"
#include "console/backends/terminal/terminal_input.h"
#include "console/backends/terminal/terminal_probe.h"
#include "console/backends/terminal/terminal_write.h"
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace rideo {

namespace {
bool sameForegroundTerminal(int input, int output) {
  struct stat in {
  }, out{};
  // Descriptors opened separately still match by device number. A background process reading or
  // changing modes would normally be stopped by job control.
  return ::isatty(input) && ::isatty(output) && ::fstat(input, &in) == 0 &&
         ::fstat(output, &out) == 0 && in.st_rdev == out.st_rdev &&
         ::tcgetpgrp(input) == ::getpgrp();
}

// Reads replies until the device attributes, which come last, or the deadline.
void readReplies(int input, TerminalReplies& replies) {
  // Kept across reads, so a reply split between two of them is joined.
  InputDecoder decoder;
  const Nanos deadline = HostClock::monotonicNow() + TerminalProbe::Limit;
  for (;;) {
    const Nanos left = deadline - HostClock::monotonicNow();
    if (left <= 0)
      return;
    pollfd in{input, POLLIN, 0};
    // Rounded up: 400'000 ns left waits 1 ms, where rounding down would give 0 and spin until the
    // deadline.
    const int ready = ::poll(&in, 1, static_cast<int>((left + 999'999) / 1'000'000));
    if (ready < 0 && errno != EINTR)
      return;
    if (ready <= 0)
      continue;
    char bytes[256];
    const ssize_t n = ::read(input, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
      return;
    if (n < 0)
      continue;
    for (const TerminalReply& reply :
         TerminalInput::decode(decoder, {bytes, static_cast<std::size_t>(n)}).replies)
      if (TerminalProbe::take(replies, reply))
        return;
  }
}
} // namespace

namespace TerminalAnswers {
TerminalReplies ask(int input, int output, bool askKitty) {
  TerminalReplies replies;
  termios original{};
  if (!sameForegroundTerminal(input, output) || ::tcgetattr(input, &original) != 0)
    return replies;
  sigset_t held, previous;
  sigemptyset(&held);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
    sigaddset(&held, sig);
  ::pthread_sigmask(SIG_BLOCK, &held, &previous);
  termios quiet = original;
  // Replies carry no newline, so line mode would hold them back.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (::tcsetattr(input, TCSANOW, &quiet) == 0) {
    if (TerminalWrite::all(output, TerminalProbe::queries(askKitty)))
      readReplies(input, replies);
    ::tcsetattr(input, TCSANOW, &original);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return replies;
}
} // namespace TerminalAnswers
} // namespace rideo
