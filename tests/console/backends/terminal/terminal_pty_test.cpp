// The terminal backend in a real pseudo-terminal: a child process runs it, the test plays
// the terminal on the master side.
#include "console/backends/common/host_clock.h"
#include "console/backends/terminal/terminal_backend.h"
#include "console/backends/terminal/terminal_output.h"
#include "tests/console/backends/terminal/pty_child.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace rideo;

namespace {
// Shows READY, then one row per event: K<code>, X<scan in hex> or BREAK. 'q' ends
// normally; 'x' crashes; 'w' waits a minute for a key while another thread wakes the
// wait, and shows WOKEN when it gave nothing before its deadline.
[[noreturn]] void runChild() {
  // The signal and crash tests end this process in ways that normally dump core; a limit of zero
  // keeps core files from being written.
  rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  auto backend = makeTerminalBackend();
  if (!backend)
    ::_exit(3);
  auto screen = std::make_unique<Screen>();
  show(*screen, 1, "READY");
  backend->present(*screen);
  // Rows run from 2 to 25 and then start at 2 again, so READY stays in row 1. The stop tests rely
  // on this: they see READY a second time when the whole screen is redrawn.
  for (int row = 2;; row = row < 25 ? row + 1 : 2) {
    // Without a deadline the wait should end with an event; an empty result ends the child with
    // code 4, distinct from 3 for a missing backend.
    std::optional<InputEvent> event = backend->nextEvent(std::nullopt);
    if (!event)
      ::_exit(4);
    char text[16] = "BREAK";
    if (event->kind == InputEvent::Kind::Key) {
      if (event->key.code == 'q') {
        // _exit runs no destructors and no exit handlers, so the terminal has to be given back
        // explicitly first.
        backend->restore();
        ::_exit(0);
      }
      if (event->key.code == 'x') { // a fault, at an address the sanitizers leave alone
        // Both the pointer and its target are volatile, so the compiler can neither drop the store
        // nor reason about the address.
        volatile int* volatile wild = reinterpret_cast<int*>(16);
        *wild = 1;
      }
      if (event->key.code == 'w') {
        // The 50 ms pause gives the main thread time to enter nextEvent, so that the wake meets a
        // wait already under way.
        std::thread waker([&backend] {
          ::usleep(50'000);
          backend->wake();
        });
        const Nanos deadline = HostClock::monotonicNow() + 60 * NanosPerSecond;
        // The clock is read after nextEvent returns. An empty result counts as woken only if the
        // minute has not passed; a key or a timeout shows SLEPT/.
        const bool woken = !backend->nextEvent(deadline) && HostClock::monotonicNow() < deadline;
        // The thread must be joined before its object goes out of scope, as destroying a joinable
        // thread terminates the program.
        waker.join();
        show(*screen, row, woken ? "WOKEN/" : "SLEPT/");
        backend->present(*screen);
        continue;
      }
      if (event->key.code != 0)
        std::snprintf(text, sizeof text, "K%d", event->key.code);
      else
        std::snprintf(text, sizeof text, "X%02X", event->key.scan);
    }
    // The slash marks the end of the text. Without it, a test waiting for K13 would also be
    // satisfied by K130.
    show(*screen, row, std::string(text) + "/");
    backend->present(*screen);
  }
}

// Runs the program as a job of a small shell, so that it can be stopped as under a real
// one: the shell writes "JOB <pid>/" first and "STOPPED/" whenever the job stops.
[[noreturn]] void runShell() {
  // The pipe holds the job back until it is in the foreground and its JOB line is written.
  // Otherwise it could touch the terminal as a background process and be stopped, or show READY
  // before the test can learn its pid.
  int ready[2];
  if (::pipe(ready) != 0)
    ::_exit(5);
  pid_t job = ::fork();
  // Parent and child both call setpgid, so the group exists whichever of them runs first.
  if (job == 0) {
    ::setpgid(0, 0);
    char go;
    if (::read(ready[0], &go, 1) != 1)
      ::_exit(5);
    runChild();
  }
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  char line[32];
  int length = std::snprintf(line, sizeof line, "JOB %d/", static_cast<int>(job));
  if (::write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) != length ||
      ::write(ready[1], "g", 1) != 1)
    ::_exit(5);
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped job too, not just for one that has ended. After
    // a stop the loop waits again, so a job that is continued can be stopped and reported once
    // more.
    if (::waitpid(job, &status, WUNTRACED) < 0)
      ::_exit(5);
    // The shell exits with 0 however the job ended, so its own status tells nothing about the job.
    if (!WIFSTOPPED(status))
      ::_exit(0);
    if (::write(STDOUT_FILENO, "STOPPED/", 8) != 8)
      ::_exit(5);
  }
}

// With asJob the pid held here is the shell's, and the program under test is the shell's child.
// Signals for the program must then go to the pid in the JOB line.
struct Child : PtyChild {
  Child(int columns, int rows, bool asJob = false)
      : PtyChild(
            winsize{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0},
            asJob ? runShell : runChild) {}

  // The child's wait status; a child that does not end within 10 s is killed.
  int status() {
    int status = 0;
    Nanos until = HostClock::monotonicNow() + 10 * NanosPerSecond;
    // With WNOHANG, 0 means the child is still running; it is asked again every 5 ms until the
    // limit.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (HostClock::monotonicNow() > until) {
        ADD_FAILURE() << "the child did not end";
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      ::usleep(5000);
    }
    // Once the child has been waited for, the system may give its number to another process, so it
    // is forgotten here. Call this once for each child.
    pid = -1;
    return status;
  }

  // All three flags must be off. This is not the opposite of cooked(), which needs all three on: a
  // half-restored terminal fails both. The settings are read through the master side, which shares
  // them with the child's side.
  bool raw() {
    termios t{};
    ::tcgetattr(master, &t);
    return !(t.c_lflag & (ECHO | ICANON | ISIG));
  }
  bool cooked() {
    termios t{};
    ::tcgetattr(master, &t);
    return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && (t.c_lflag & ISIG);
  }
  bool endsRestored() const {
    std::string_view restore = TerminalOutput::restoreSequence();
    // The length check comes first because the subtraction is unsigned and would wrap around for
    // output shorter than the sequence.
    return output.size() >= restore.size() &&
           output.compare(output.size() - restore.size(), restore.size(), restore) == 0;
  }
};

class TerminalSignals : public ::testing::TestWithParam<int> {};

// The program must clean up and still die of the same signal, so that its parent sees the true
// cause instead of a normal exit.
TEST_P(TerminalSignals, SignalRestoresTheTerminalAndEndsTheProgram) {
  Child child(80, 25);
  ASSERT_TRUE(child.readUntil("READY"));
  EXPECT_NE(child.output.find(TerminalOutput::enterSequence()), std::string::npos);
  EXPECT_TRUE(child.raw());
  ::kill(child.pid, GetParam());
  // The output is read to its end first, since endsRestored() looks at the very last bytes.
  child.readToEnd();
  int status = child.status();
  EXPECT_TRUE(child.endsRestored());
  EXPECT_TRUE(child.cooked());
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSignals,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT));

TEST(TerminalPty, KeysArriveDecodedAndTheEndRestores) {
  Child child(80, 25);
  ASSERT_TRUE(child.readUntil("READY"));
  struct Typed {
    std::string bytes, shown;
  };
  // A key arrives as one byte or several: the two bytes of é give the single code 130. The last
  // row sends Ctrl+S, Ctrl+Q and Ctrl+Z and waits for 26, which arrives only if the terminal
  // neither holds the output nor suspends the program.
  const Typed typed[] = {{"\x1b", "K27/"},        {"\x1b[1;5D", "X73/"}, {"\x03", "BREAK/"},
                         {"\xc3\xa9", "K130/"},   {"\r", "K13/"},        {"\x1bOP", "X3B/"},
                         {"\x13\x11\x1a", "K26/"}};
  for (const Typed& t : typed) {
    child.type(t.bytes);
    // Waiting for each result before typing the next matters most for the lone Esc, which would
    // otherwise join the following bytes into one sequence.
    EXPECT_TRUE(child.readUntil(t.shown)) << t.shown;
  }
  child.type("q");
  child.readToEnd();
  int status = child.status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(child.endsRestored());
  EXPECT_TRUE(child.cooked());
}

// As a phone's key ends the wait for one from the terminal.
TEST(TerminalPty, AWakeFromAnotherThreadEndsTheWaitAndKeysComeAfter) {
  Child child(80, 25);
  ASSERT_TRUE(child.readUntil("READY"));
  child.type("w");
  EXPECT_TRUE(child.readUntil("WOKEN/"));
  child.type("a");
  EXPECT_TRUE(child.readUntil("K97/"));
  child.type("q");
  child.readToEnd();
  const int status = child.status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalPty, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  Child child(80, 25, true);
  ASSERT_TRUE(child.readUntil("READY"));
  int job = 0;
  // The match starts at the first byte of the output, which is why the shell writes the JOB line
  // before it releases the job.
  ASSERT_EQ(std::sscanf(child.output.c_str(), "JOB %d/", &job), 1);
  ::kill(job, SIGTSTP);
  EXPECT_TRUE(child.readUntil("STOPPED/"));
  EXPECT_NE(child.output.find(TerminalOutput::restoreSequence()), std::string::npos);
  EXPECT_TRUE(child.cooked());

  // Clearing the old output ensures that the READY and the enter sequence found next were sent
  // after the continue.
  child.output.clear();
  ::kill(job, SIGCONT);
  EXPECT_TRUE(child.readUntil("READY")); // drawn whole again
  EXPECT_NE(child.output.find(TerminalOutput::enterSequence()), std::string::npos);
  EXPECT_TRUE(child.raw());
  child.type("\x1bOQ");
  EXPECT_TRUE(child.readUntil("X3C/"));
  ::kill(job, SIGKILL);
}

TEST(TerminalPty, StopWithNoShellToContinueTakesTheTerminalBackAtOnce) {
  // A session leader's group is orphaned: the system does not stop it.
  Child child(80, 25);
  ASSERT_TRUE(child.readUntil("READY"));
  child.output.clear();
  ::kill(child.pid, SIGTSTP);
  EXPECT_TRUE(child.readUntil("READY"));
  // The rest of the frame before the stop may still arrive first.
  const auto restored = child.output.find(TerminalOutput::restoreSequence());
  // The search for the enter sequence starts at the restore sequence, which proves the order:
  // given back first, then taken again.
  ASSERT_NE(restored, std::string::npos);
  EXPECT_NE(child.output.find(TerminalOutput::enterSequence(), restored), std::string::npos);
  EXPECT_TRUE(child.raw());
  child.type("\x1bOQ");
  EXPECT_TRUE(child.readUntil("X3C/"));
}

TEST(TerminalPty, CrashRestoresTheTerminal) {
  Child child(80, 25);
  ASSERT_TRUE(child.readUntil("READY"));
  child.type("x");
  child.readToEnd();
  int status = child.status();
  // Death by signal and a non-zero exit both pass, because a sanitizer may catch the fault and
  // exit with a code of its own. Its report may follow the restore sequence, so that is looked for
  // anywhere in the output.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(child.output.find(TerminalOutput::restoreSequence()), std::string::npos);
  EXPECT_TRUE(child.cooked());
}

TEST(TerminalPty, SmallTerminalGetsAMessageUntilItGrows) {
  Child child(60, 20);
  ASSERT_TRUE(child.readUntil("this one is 60x20."));
  EXPECT_NE(child.output.find("RIDEOMETRICS needs a terminal of at least 80x25"),
            std::string::npos);
  EXPECT_EQ(child.output.find("READY"), std::string::npos);
  winsize size{};
  size.ws_col = 100;
  size.ws_row = 30;
  // Setting the size on the master side makes the kernel send SIGWINCH to the foreground group. No
  // key is typed, so the resize alone must bring up the screen that was presented earlier.
  ASSERT_EQ(::ioctl(child.master, TIOCSWINSZ, &size), 0);
  EXPECT_TRUE(child.readUntil("READY"));
}

TEST(TerminalPty, NoTerminalBackendOnAPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  // The child reports through its exit code, since a failed expectation in a forked process would
  // not reach the parent's test run.
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::_exit(makeTerminalBackend() == nullptr ? 0 : 1);
  }
  ::close(fds[0]);
  ::close(fds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
} // namespace
