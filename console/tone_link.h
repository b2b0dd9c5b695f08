#pragma once
#include "console/tone.h"
#include <optional>

// The speaker's timeline carried over a socket to a process that plays it: one message
// a change. Both ends run the same program, so a message is its bytes.
struct ToneMessage {
  enum class Kind : std::uint8_t { Open, Tone, Silence, Stop };
  Kind kind = Kind::Open;
  ScheduledTone tone{}; // for Tone
  Nanos at = 0;         // for Silence
};

namespace ToneLink {
// Never waits and never raises SIGPIPE; false when the other end is gone or full.
bool send(int socket, const ToneMessage& message);
// Waits for the next message; nothing once the other end has closed or sent nonsense.
std::optional<ToneMessage> receive(int socket);
} // namespace ToneLink
