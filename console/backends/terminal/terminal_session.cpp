#include "console/backends/terminal/terminal_session.h"
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/terminal_write.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <termios.h>
#include <unistd.h>

namespace rideo {

// Present only in a sanitizer build, whose reports end the program without a signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int Endings[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// These come back when the handler returns, unless they were sent by kill or raise.
constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Everything the signal handlers touch; set up before any handler is installed.
struct SessionState {
  std::atomic<bool> active{false}; // the terminal is in our mode
  std::atomic<bool> installed{false};
  std::atomic<bool> kittyImages{false}; // kitty keeps them after the alternate screen goes
  std::atomic<bool> palette{false};     // the terminal's colours are set by paletteSet
  std::string_view paletteSet;
  int input = -1;
  int output = -1;
  int wake = -1;
  termios original{};
  termios raw{};
  struct sigaction previous[NSIG] {};
  bool handled[NSIG]{};
};
SessionState session;

alignas(16) char alternateStack[64 * 1024];
std::terminate_handler previousTerminate = nullptr;

// Async-signal-safe, like everything the handlers call.
void leave() {
  if (!session.active.exchange(false))
    return;
  if (session.kittyImages)
    TerminalWrite::all(session.output, TerminalOutput::kittyClear());
  TerminalWrite::all(session.output, TerminalOutput::restoreSequence());
  if (session.palette)
    TerminalWrite::all(session.output, CellColourChoice::paletteReset());
  ::tcsetattr(session.input, TCSADRAIN, &session.original);
}

void take() {
  ::tcsetattr(session.input, TCSADRAIN, &session.raw);
  TerminalWrite::all(session.output, TerminalOutput::enterSequence());
  if (session.palette)
    TerminalWrite::all(session.output, session.paletteSet);
  session.active = true;
}

void wakeUp() {
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(session.wake, &byte, 1);
}

bool isFault(int sig) {
  for (int f : Faults)
    if (f == sig)
      return true;
  return false;
}

bool isEnding(int sig) {
  for (int e : Endings)
    if (e == sig)
      return true;
  return false;
}

void onEnding(int sig, siginfo_t* info, void*) {
  int saved = errno;
  leave();
  // The program ends here even when a library (SDL's events) had a handler of its own that
  // would only note the signal; a fault goes on to the previous handler (a sanitizer's).
  if (isEnding(sig))
    ::signal(sig, SIG_DFL);
  else
    ::sigaction(sig, &session.previous[sig], nullptr);
  // A real fault strikes again on return, with its details.
  if (!isFault(sig) || info == nullptr || info->si_code <= 0)
    ::raise(sig);
  errno = saved;
}

void install(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

void onStop(int, siginfo_t*, void*) {
  int saved = errno;
  const bool wasActive = session.active;
  leave();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP); // stopped here until continued; at once when no shell could continue us
  install(SIGTSTP, onStop, SA_RESTART);
  if (wasActive && session.installed)
    take();
  wakeUp();
  errno = saved;
}

// After any stop the terminal may hold anything.
void onContinue(int, siginfo_t*, void*) {
  int saved = errno;
  wakeUp();
  errno = saved;
}

void onResize(int, siginfo_t*, void*) {
  int saved = errno;
  wakeUp();
  errno = saved;
}

void onTerminate() {
  leave();
  if (previousTerminate)
    previousTerminate();
  std::abort();
}

void atExit() {
  leave();
}

void keep(int sig) {
  ::sigaction(sig, nullptr, &session.previous[sig]);
  session.handled[sig] = true;
}

void useAlternateStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
    return;
  stack_t ours{};
  ours.ss_sp = alternateStack;
  ours.ss_size = sizeof alternateStack;
  ::sigaltstack(&ours, nullptr);
}
} // namespace

namespace TerminalSession {
void begin(int inputFd, int outputFd, int wakeFd) {
  session.input = inputFd;
  session.output = outputFd;
  session.wake = wakeFd;
  ::tcgetattr(inputFd, &session.original);
  termios raw = session.original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  session.raw = raw;

  static bool once = false;
  if (!once) {
    once = true;
    std::atexit(atExit);
    previousTerminate = std::set_terminate(onTerminate);
    if (__sanitizer_set_death_callback)
      __sanitizer_set_death_callback(atExit);
  }
  useAlternateStack();
  for (int sig : Endings) {
    keep(sig);
    if (session.previous[sig].sa_handler == SIG_IGN) // as under nohup: stays ignored
      session.handled[sig] = false;
    else
      install(sig, onEnding, 0);
  }
  for (int sig : Faults) {
    keep(sig);
    install(sig, onEnding, SA_ONSTACK);
  }
  keep(SIGABRT);
  install(SIGABRT, onEnding, SA_ONSTACK);
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) {
    keep(sig);
    if (sig == SIGTSTP && session.previous[sig].sa_handler == SIG_IGN)
      session.handled[sig] = false;
  }
  install(SIGWINCH, onResize, SA_RESTART);
  if (session.handled[SIGTSTP])
    install(SIGTSTP, onStop, SA_RESTART);
  install(SIGCONT, onContinue, SA_RESTART);
  session.installed = true;
  take();
}

void showsKittyImages() {
  session.kittyImages = true;
}

void setsPalette(std::string_view set) {
  session.palette = false;
  session.paletteSet = set;
  session.palette = !set.empty();
}

void end() {
  if (!session.installed.exchange(false))
    return;
  leave();
  session.palette = false;
  for (int sig = 1; sig < NSIG; ++sig)
    if (session.handled[sig]) {
      // A library's handler may be stale by now (SDL's, once its audio is shut).
      if (isEnding(sig))
        ::signal(sig, SIG_DFL);
      else
        ::sigaction(sig, &session.previous[sig], nullptr);
      session.handled[sig] = false;
    }
}
} // namespace TerminalSession
} // namespace rideo
