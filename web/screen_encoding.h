#pragma once
#include "console/backend/screen.h"
#include "console/backend/time_types.h"
#include "console/backend/tone.h"
#include <cstdint>
#include <span>
#include <string>

namespace rideo {

// What the server sends a page, each message one binary WebSocket frame whose first byte
// names it. Numbers are little-endian; times are nanoseconds on the program's monotonic
// clock as 64-bit floats, each message of them carrying the program's time when sent.
//
//   'G' once first: 256 glyphs of 8 bytes (the 8x8 font), the 16 colours as RGB, and the
//       256 codes' Unicode characters as 16-bit numbers, for the page's own text.
//   'W' the whole screen: the head (mode, background, cursor row, column and visibility,
//       a byte each), 2000 cells of character, foreground and background, and the 640x200
//       pixels as colour numbers, two to a byte, the left one in the high half.
//   'C' what changed since the screen sent before: the head, a 16-bit count of runs of
//       cells, each its first cell's index, its length (16 bits each) and its cells; then a
//       16-bit count of 8x8 blocks of pixels, each its index (row of blocks * 80 + column)
//       and its 32 bytes of pixels.
//   'T' tones ahead: the time now, a 16-bit count, each its frequency in hertz, start and
//       length (64-bit floats); frequency 0 for a silent pause.
//   'S' silence from a time on: the time now, then that time.
namespace ScreenEncoding {
constexpr std::size_t HeadBytes = 5;
constexpr std::size_t WholeBytes =
    1 + HeadBytes + Screen::Rows * Screen::Columns * 3 + Screen::Width * Screen::Height / 2;

std::string glyphs();
std::string whole(const Screen& screen);
// Empty when nothing shown changed; the whole screen when that is no larger.
std::string changes(const Screen& before, const Screen& after);
std::string tones(std::span<const ScheduledTone> tones, Nanos now);
std::string silence(Nanos at, Nanos now);

// What a page makes of the messages, for the tests and to read them back.
void apply(Screen& screen, std::string_view message);
} // namespace ScreenEncoding
} // namespace rideo
