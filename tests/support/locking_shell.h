#pragma once
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The sqlite3 shell in a process of its own, holding a database's lock from a transaction
// it began (BEGIN IMMEDIATE, or EXCLUSIVE) until it is let go, as a rider's other window
// would. The lock is held once the constructor returns.
class LockingShell {
public:
  explicit LockingShell(const std::string& path, const std::string& begin = "BEGIN IMMEDIATE") {
    // Its input a socket, so that saying something to a shell that has ended raises no SIGPIPE.
    int in[2], out[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 ||
        ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("no pipes for the sqlite3 shell");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "sqlite3", bail = "-bail", file = path;
    char* argv[] = {program.data(), bail.data(), file.data(), nullptr};
    const int spawned = ::posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (spawned != 0) {
      pid_ = -1;
      letGo();
      throw std::runtime_error("the sqlite3 shell does not start");
    }
    // It waits for a lock a writer holds for a moment, as the rider's shell would.
    say(".timeout 5000\n" + begin + ";\nSELECT 'locked';\n");
    if (!heard("locked\n")) {
      letGo();
      throw std::runtime_error("the sqlite3 shell took no lock on " + path);
    }
  }
  ~LockingShell() { letGo(); }
  LockingShell(const LockingShell&) = delete;
  LockingShell& operator=(const LockingShell&) = delete;

  // Ends the transaction and the shell; the lock is gone when this returns.
  void letGo() {
    if (input_ >= 0) {
      say("ROLLBACK;\n.quit\n");
      ::close(input_);
      input_ = -1;
    }
    if (output_ >= 0) {
      ::close(output_);
      output_ = -1;
    }
    if (pid_ > 0) {
      // A shell that does not end by itself within the bound is ended.
      for (int waited = 0; ::waitpid(pid_, nullptr, WNOHANG) == 0; waited += 10) {
        if (waited >= 10000) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, nullptr, 0);
          break;
        }
        ::usleep(10000);
      }
      pid_ = -1;
    }
  }

private:
  void say(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t n = ::send(input_, text.data() + at, text.size() - at, MSG_NOSIGNAL);
      if (n <= 0 && errno != EINTR)
        return;
      at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
  }

  // Whether the shell printed `text`, within ten seconds.
  bool heard(const std::string& text) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready{output_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
        return false;
      char buffer[256];
      const ssize_t n = ::read(output_, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
};
