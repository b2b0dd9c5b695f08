#pragma once
#include "console/backend/key.h"
#include "console/backend/time_types.h"
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// Turns the bytes a terminal sends into the program's keys. Pure: the caller reads the
// bytes and keeps the time.
struct InputDecoder {
  std::string pending;              // the start of a sequence whose end has not come yet
  bool afterCarriageReturn = false; // a line feed right after it is the same Enter
  bool inLongReply = false;         // the rest of a reply too long to keep is passing
};

// What the terminal said of itself, in answer to a query: never a key.
struct TerminalReply {
  bool controlString = false; // an application program command (ESC _ ... ESC \) or an
                              // operating system command (ESC ] ... ESC \ or BEL)
  char opener = 0;            // of a control string: _ or ]
  // A control sequence (ESC [ ...): its parameters (an omitted one is 0), the private
  // marker (< = > or ?) before them if any, and its final byte.
  std::vector<int> params;
  char marker = 0;
  char final = 0;
  std::string body; // a control string: what came between its opening and its end
};

struct DecodedInput {
  std::vector<InputEvent> events;
  std::vector<TerminalReply> replies;
  int beeps = 0; // characters typed that code page 437 lacks
};

namespace TerminalInput {
// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
constexpr Nanos EscapeWait = 12'000'000;
// How long the rest of a reply cut between two reads may take before it is dropped.
constexpr Nanos ReplyWait = 100'000'000;

DecodedInput decode(InputDecoder& decoder, std::string_view bytes);
// Whether bytes wait for the rest of their sequence.
bool waiting(const InputDecoder& decoder);
// How long they may wait: EscapeWait, or ReplyWait for a reply begun.
Nanos patience(const InputDecoder& decoder);
// No more bytes came within the patience: what waits is taken as it stands, and a reply
// cut short is dropped.
DecodedInput flush(InputDecoder& decoder);
} // namespace TerminalInput
} // namespace rideo
