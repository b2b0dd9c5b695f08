/*
 * Plays alerts as sequences of speaker tones, one of them under a full-screen message.
 */
#include "screens/alert_sounds.h"
#include "console/console.h"
#include "console/speaker.h"
#include "rules/centring.h"
#include <cstdlib>
#include <string>

namespace rideo {

namespace {
constexpr int SilentHz = 32767;
}

void countDown(std::int16_t count, std::string_view text) {
  // Centred before the screen is touched, so a text wider than 80 columns fails first.
  const std::string line = centred(text, 80);
  Console::setColors(15, 4);
  Console::clear(ClearScope::Text);
  Console::locate(13, 1);
  Console::printLine(line);
  for (int beep = 1; beep <= count + 1; ++beep) {
    twoToneBeep(1000, 500);
  }
  Speaker::tone(SilentHz, 0);
  Console::setColors(7, 0);
}

void twoToneBeep(std::int16_t firstHz, std::int16_t secondHz) {
  Speaker::tone(firstHz, 10);
  Speaker::tone(secondHz, 10);
}

void warble(std::int16_t repeats, std::int16_t baseHz, std::int16_t spanHz) {
  for (int sweep = 1; sweep <= repeats; ++sweep) {
    // The absolute value makes the pitch climb and fall in one loop: base 2000 and span 500 run
    // from 1500 up to 2000 and back, 251 tones a sweep.
    for (int offset = spanHz; offset >= -spanHz; offset -= 4) {
      Speaker::tone(baseHz - std::abs(offset), 0.3f);
    }
  }
}
} // namespace rideo
