/*
 * Finds out whether BlueZ is on the system bus by speaking just enough D-Bus over a plain Unix
 * socket, without the D-Bus library. The bus address is turned into a socket path, the connection
 * is made and authenticated, and two calls go out together; replies are then read until the one to
 * the second call arrives. All waiting shares one deadline and also ends when the stop descriptor
 * becomes readable. Whatever the probe cannot settle comes back as Unknown, apart from a missing
 * bus and a silent one.
 */
#include "heart_rate/system_bus_probe.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rideo {

namespace {
constexpr const char* StandardAddress = "unix:path=/var/run/dbus/system_bus_socket";
constexpr auto Limit = std::chrono::seconds(1);

// D-Bus escapes bytes in address values as %HH.
std::string unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Both digits must be there: "a%20b" becomes "a b", while a "%2" at the end is kept as it
    // stands.
    if (value[i] == '%' && i + 2 < value.size()) {
      out +=
          static_cast<char>(std::strtol(std::string(value.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// A message in little-endian D-Bus wire form, aligned from its first byte.
class Message {
public:
  // The two lengths are filled in afterwards, at offsets 4 and 12, because they are known only
  // once the parts are written. A message with an argument also needs the signature field that
  // describes its body.
  Message(std::uint32_t serial, const char* member, const char* argument) {
    bytes_ = {'l', 1, 0, 1}; // a method call, protocol version 1
    u32(0);                  // the body's length, set below
    u32(serial);
    u32(0); // the header fields' length, set below
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', member);
    field(6, 's', "org.freedesktop.DBus");
    if (argument)
      field(8, 'g', "s");
    // The length leaves out the padding before the body, so it is taken before pad. For Hello the
    // fields end at byte 125: 109 is stored, and padding brings the message to 128 bytes.
    put(12, static_cast<std::uint32_t>(bytes_.size() - 16));
    pad(8);
    const std::size_t body = bytes_.size();
    if (argument)
      text(argument);
    put(4, static_cast<std::uint32_t>(bytes_.size() - body));
  }
  const std::string& bytes() const { return bytes_; }

private:
  void pad(std::size_t n) {
    while (bytes_.size() % n)
      bytes_ += '\0';
  }
  void u32(std::uint32_t v) {
    pad(4);
    for (int i = 0; i < 4; ++i)
      bytes_ += static_cast<char>(v >> (8 * i) & 0xff);
  }
  void put(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xff);
  }
  void text(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes_ += s;
    bytes_ += '\0';
  }
  // Each field starts on a multiple of 8 and holds its code, a one-character signature with its
  // length and closing zero, then the value. A signature value has a one-byte length, the others a
  // four-byte one.
  void field(char code, char type, std::string_view value) {
    pad(8);
    bytes_ += code;
    bytes_ += '\1';
    bytes_ += type;
    bytes_ += '\0';
    if (type == 'g') {
      bytes_ += static_cast<char>(value.size());
      bytes_ += value;
      bytes_ += '\0';
    } else {
      text(value);
    }
  }
  std::string bytes_;
};

std::uint32_t u32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // Starts from the highest byte; the cast keeps bytes above 0x7f from being sign-extended. The
  // caller makes sure that four bytes are there.
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

std::size_t aligned(std::size_t at, std::size_t n) {
  return (at + n - 1) / n * n;
}

struct Reply {
  int type = 0;
  std::uint32_t replyTo = 0;
  std::size_t body = 0; // where the body starts
  std::size_t end = 0;  // where the next message starts
};

// The message at the start of `b`, once all of it is there.
std::optional<Reply> replyIn(const std::string& b) {
  if (b.size() < 16)
    return std::nullopt;
  Reply r;
  // Offsets count from the start of the buffer, so a message must begin at its first byte. Fields
  // ending at 125 put the body at 128.
  const std::size_t fieldsEnd = 16 + u32At(b, 12);
  r.body = aligned(fieldsEnd, 8);
  r.end = r.body + u32At(b, 4);
  if (b.size() < r.end)
    return std::nullopt;
  r.type = b[1];
  for (std::size_t at = 16; at + 4 <= fieldsEnd;) {
    const char code = b[at];
    const std::size_t sigLength = static_cast<unsigned char>(b[at + 1]);
    const char type = b[at + 2];
    // Skips the code, the signature's length, the signature and its closing zero; for a
    // one-character signature that is 4 bytes.
    at += 2 + sigLength + 1;
    if (type == 'u' || type == 's' || type == 'o') {
      at = aligned(at, 4);
      if (at + 4 > fieldsEnd)
        break;
      const std::uint32_t v = u32At(b, at);
      // Field 5 carries the serial of the call being answered. Without it replyTo stays 0, which
      // matches neither call.
      if (code == 5 && type == 'u')
        r.replyTo = v;
      at += 4 + (type == 'u' ? 0 : v + 1);
    } else if (type == 'g') {
      at += 1 + static_cast<unsigned char>(b[at]) + 1;
    } else {
      break; // no other type appears in a bus's header
    }
    at = aligned(at, 8);
  }
  return r;
}

// Nothing stands for the deadline, the stop request or a failed poll; Closed for the end of the
// stream or a failed read.
enum class Heard { More, Nothing, Closed };

// Owns and closes the connection, but only borrows the stop descriptor. The deadline starts at
// construction and covers all receives together: if authentication takes 300 ms, 700 ms are left
// for the replies.
class Socket {
public:
  Socket(int fd, int stop)
      : fd_(fd), stop_(stop), deadline_(std::chrono::steady_clock::now() + Limit) {}
  ~Socket() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

  bool send(const std::string& bytes) {
    // The socket does not block, so a partial write is possible and counts as failure.
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // More bytes, before the probe's one deadline and the program's end.
  Heard receive(std::string& into) {
    for (;;) {
      // Worked out again after each interrupted poll, so signals cannot stretch the wait. Rounding
      // up keeps the last fraction of a millisecond from becoming 0.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return Heard::Nothing;
      pollfd ready[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      const int n = ::poll(ready, 2, static_cast<int>(left.count()));
      if (n < 0 && errno == EINTR)
        continue;
      // A stop request wins even when bytes are waiting.
      if (n <= 0 || ready[1].revents)
        return Heard::Nothing;
      break;
    }
    char chunk[512];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0)
      return Heard::Closed;
    into.append(chunk, static_cast<std::size_t>(n));
    return Heard::More;
  }

private:
  int fd_;
  int stop_;
  std::chrono::steady_clock::time_point deadline_;
};

// A connected socket, or -1 with errno telling why. Without blocking: a bus that no longer
// takes connections (a stopped daemon whose queue is full) refuses with EAGAIN at once.
int connectTo(const std::string& socketPath) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, which leaves room for the closing zero.
  if (socketPath.empty() || socketPath.size() >= sizeof where.sun_path) {
    errno = ENOENT;
    return -1;
  }
  std::memcpy(where.sun_path, socketPath.data(), socketPath.size());
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0)
    return -1;
  // A file path counts its closing zero; an abstract name, which starts with a zero byte, does
  // not, since there each byte counted is part of the name.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketPath.size() +
                                             (socketPath[0] == '\0' ? 0 : 1));
  if (::connect(s, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
    // Closing may change errno, which bluezPresence reads to tell a silent bus from none.
    const int why = errno;
    ::close(s);
    errno = why;
    return -1;
  }
  return s;
}
} // namespace

// Returns the file path, an abstract name with a leading zero byte, or an empty string when the
// first address gives neither. For "unix:path=/a,guid=1" the result is "/a".
std::string unixSocketOf(const std::string& address) {
  // Only the first of several addresses split by ';'.
  std::string_view first(address);
  first = first.substr(0, first.find(';'));
  if (!first.starts_with("unix:"))
    return {};
  first.remove_prefix(5);
  while (!first.empty()) {
    const std::string_view pair = first.substr(0, first.find(','));
    // The last pair has no comma after it, so the step is capped at what is left.
    first.remove_prefix(std::min(first.size(), pair.size() + 1));
    if (pair.starts_with("path="))
      return unescaped(pair.substr(5));
    if (pair.starts_with("abstract=")) {
      std::string name(1, '\0');
      name += unescaped(pair.substr(9));
      return name;
    }
  }
  return {};
}

BluezPresence bluezPresence(int stop) {
  const char* given = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // A variable that is set but empty counts as not set.
  const bool named = given && *given;
  const std::string socketPath = unixSocketOf(named ? given : StandardAddress);
  if (socketPath.empty())
    return named ? BluezPresence::Unknown : BluezPresence::NoBus; // another transport
  Socket bus(connectTo(socketPath), stop);
  if (bus.fd() < 0)
    return errno == EAGAIN ? BluezPresence::Silent : BluezPresence::NoBus;

  // The credentials the kernel passes are the proof: EXTERNAL with our user id in hex.
  std::string auth("\0AUTH EXTERNAL ", 15);
  for (const char c : std::to_string(::geteuid())) {
    static const char hex[] = "0123456789abcdef";
    auth += hex[static_cast<unsigned char>(c) >> 4];
    auth += hex[c & 0xf];
  }
  auth += "\r\n";
  std::string answer;
  if (!bus.send(auth))
    return BluezPresence::Unknown;
  while (answer.find("\r\n") == std::string::npos)
    if (const Heard heard = bus.receive(answer); heard != Heard::More)
      return heard == Heard::Nothing ? BluezPresence::Silent : BluezPresence::Unknown;
  if (!answer.starts_with("OK "))
    return BluezPresence::Unknown;

  constexpr std::uint32_t Asked = 2;
  // Hello has to be the first call on a connection; the question can follow without waiting for
  // its reply.
  if (!bus.send("BEGIN\r\n" + Message(1, "Hello", nullptr).bytes() +
                Message(Asked, "NameHasOwner", "org.bluez").bytes()))
    return BluezPresence::Unknown;
  std::string incoming;
  for (;;) {
    const auto reply = replyIn(incoming);
    if (!reply) {
      if (const Heard heard = bus.receive(incoming); heard != Heard::More)
        return heard == Heard::Nothing ? BluezPresence::Silent : BluezPresence::Unknown;
      continue;
    }
    if (incoming[0] != 'l')
      return BluezPresence::Unknown; // a big-endian bus: let the library ask
    // Only a method return with at least four body bytes is an answer; an error reply gives
    // Unknown.
    if (reply->replyTo == Asked) {
      if (reply->type != 2 || reply->body + 4 > reply->end)
        return BluezPresence::Unknown;
      return u32At(incoming, reply->body) ? BluezPresence::Running : BluezPresence::Absent;
    }
    // Drops the reply to Hello and any signal, so that the next message starts at the first byte
    // again.
    incoming.erase(0, reply->end);
  }
}
} // namespace rideo
