/*
 * Passes timeline changes between processes as raw object bytes, one message a datagram. send()
 * gives up where it would block; receive() blocks, and checks the bytes before it hands out a
 * message.
 */
#include "console/tone_link.h"
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<ToneMessage>);

namespace ToneLink {
bool send(int socket, const ToneMessage& message) {
  for (;;) {
    ssize_t n = ::send(socket, &message, sizeof message, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(sizeof message))
      return true;
    if (n < 0 && errno == EINTR)
      continue;
    return false;
  }
}

std::optional<ToneMessage> receive(int socket) {
  for (;;) {
    // One byte more than a message, so a longer datagram shows as the nonsense it is.
    unsigned char bytes[sizeof(ToneMessage) + 1];
    ssize_t n = ::recv(socket, bytes, sizeof bytes, 0);
    if (n < 0 && errno == EINTR)
      continue;
    // This also covers a closed socket (0) and an error (-1).
    if (n != static_cast<ssize_t>(sizeof(ToneMessage)))
      return std::nullopt;
    constexpr std::size_t audible = offsetof(ToneMessage, tone) + offsetof(ScheduledTone, audible);
    // Tested while still a raw byte, since reading a bool that holds anything but 0 or 1 is
    // undefined.
    if (bytes[audible] > 1) // not a bool
      return std::nullopt;
    ToneMessage message;
    std::memcpy(&message, bytes, sizeof message);
    if (message.kind > ToneMessage::Kind::Stop)
      return std::nullopt;
    return message;
  }
}
} // namespace ToneLink
