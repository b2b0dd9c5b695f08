#pragma once
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The scripted BlueZ of fake_bluez.py: a private bus with a fake BlueZ on it, and a strap and a
// bike the test moves one command at a time. The bus is this process's system bus while it
// lives.
class FakeBluez {
public:
  enum class Bus { WithBluez, Bare, Refusing };
  explicit FakeBluez(Bus bus = Bus::WithBluez) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      const char* script = RIDEO_SOURCE_DIR "/tests/heart_rate/fake_bluez.py";
      const char* option = bus == Bus::Bare       ? "--no-bluez"
                           : bus == Bus::Refusing ? "--refuse"
                                                  : nullptr;
      ::execl("/usr/bin/python3", "/usr/bin/python3", script, option, nullptr);
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    const std::string first = line();
    if (!first.starts_with("bus "))
      throw std::runtime_error("the fake BlueZ did not start: " + first);
    address_ = first.substr(4);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }

  ~FakeBluez() {
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    ::close(to_); // end of input stops the bus
    ::close(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  FakeBluez(const FakeBluez&) = delete;
  FakeBluez& operator=(const FakeBluez&) = delete;

  // The answer to one command: what follows "ok"; a refused command throws.
  std::string operator()(const std::string& command) {
    const std::string sent = command + "\n";
    if (::write(to_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
      throw std::runtime_error("the fake BlueZ is gone");
    const std::string answer = line();
    if (answer == "ok")
      return {};
    if (answer.starts_with("ok "))
      return answer.substr(3);
    throw std::runtime_error(command + ": " + answer);
  }

  const std::string& address() const { return address_; }

private:
  std::string line() {
    std::string text;
    for (;;) {
      pollfd ready{from_, POLLIN, 0};
      if (::poll(&ready, 1, 20'000) <= 0)
        throw std::runtime_error("the fake BlueZ did not answer: " + text);
      char c;
      const ssize_t n = ::read(from_, &c, 1);
      if (n <= 0)
        throw std::runtime_error("the fake BlueZ ended: " + text);
      if (c == '\n')
        return text;
      text += c;
    }
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string address_;
};
