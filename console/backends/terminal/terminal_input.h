#pragma once
#include "console/backend/key.h"
#include "console/backend/time_types.h"
#include <string>
#include <string_view>
#include <vector>

// Turns the bytes a terminal sends into the program's keys. Pure: the caller reads the
// bytes and keeps the time.
struct InputDecoder {
  std::string pending;              // the start of a sequence whose end has not come yet
  bool afterCarriageReturn = false; // a line feed right after it is the same Enter
};

struct DecodedInput {
  std::vector<InputEvent> events;
  int beeps = 0; // characters typed that code page 437 lacks
};

namespace TerminalInput {
// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
constexpr Nanos EscapeWait = 12'000'000;

DecodedInput decode(InputDecoder& decoder, std::string_view bytes);
// Whether bytes wait for the rest of their sequence.
bool waiting(const InputDecoder& decoder);
// No more bytes came within EscapeWait: what waits is taken as it stands.
DecodedInput flush(InputDecoder& decoder);
} // namespace TerminalInput
