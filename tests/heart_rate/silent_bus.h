#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A system bus that takes connections and never answers, as a stopped dbus-daemon does: a
// socket in `folder` that listens and is never read, for as long as this lives, and this
// process's system bus meanwhile. With `full`, its queue of connections is full as well, so
// a connection neither comes nor is refused unless the caller does not wait for it.
class SilentBus {
public:
  explicit SilentBus(const std::filesystem::path& folder, bool full = false) {
    const std::string path = (folder / "silent-bus").string();
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (path.size() >= sizeof where.sun_path)
      throw std::runtime_error("socket path too long: " + path);
    std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening_ < 0 ||
        ::bind(listening_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(listening_, full ? 0 : 16) != 0)
      throw std::runtime_error("cannot listen at " + path);
    if (full) {
      // A queue of no length still takes one connection.
      filler_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
        throw std::runtime_error("cannot fill the queue of " + path);
    }
    address_ = "unix:path=" + path;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~SilentBus() {
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (filler_ >= 0)
      ::close(filler_);
    ::close(listening_);
  }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;

  const std::string& address() const { return address_; }

private:
  int listening_ = -1;
  int filler_ = -1;
  std::string address_;
};
