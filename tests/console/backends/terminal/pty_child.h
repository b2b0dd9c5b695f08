#pragma once
#include "console/backend/screen.h"
#include "console/backends/common/host_clock.h"
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace rideo;

// Writes `text` at the start of `row`, as a child's screen shows what it got.
inline void show(Screen& screen, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.cell(row, static_cast<int>(i) + 1).ch = static_cast<std::uint8_t>(text[i]);
  ++screen.version;
}

// A child process on a pseudo-terminal of its own, running `body` (which never returns),
// and everything it has shown so far.
struct PtyChild {
  // `modes`, when given, are the terminal's from the start (else the line discipline's).
  PtyChild(winsize size, void (*body)(), const termios* modes = nullptr) {
    pid = ::forkpty(&master, nullptr, const_cast<termios*>(modes), &size);
    if (pid == 0) {
      body();
      ::_exit(127);
    }
  }
  ~PtyChild() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0)
      ::close(master);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Reads what the child shows until `needle` appears (true) or it ends or 10 s pass.
  bool readUntil(const std::string& needle) {
    Nanos until = HostClock::monotonicNow() + 10 * NanosPerSecond;
    while (output.find(needle) == std::string::npos) {
      Nanos left = until - HostClock::monotonicNow();
      if (left <= 0)
        return false;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left / 1'000'000) + 1) <= 0)
        continue;
      char bytes[4096];
      ssize_t n = ::read(master, bytes, sizeof bytes);
      if (n <= 0)
        return false;
      output.append(bytes, static_cast<std::size_t>(n));
    }
    return true;
  }
  void readToEnd() { readUntil(std::string(1, '\0') + "never shown"); }

  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  pid_t pid = -1;
  int master = -1;
  std::string output;
};
