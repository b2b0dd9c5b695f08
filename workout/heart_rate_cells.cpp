#include "workout/heart_rate_cells.h"
#include "console/console.h"
#include "console/number_format.h"
#include "rules/centring.h"
#include <string>

namespace rideo {

namespace {
constexpr char Heart = '\x03'; // in code page 437
constexpr int LabelRow = 13;
constexpr int HeartRow = 22;
} // namespace

void showHeartRate(std::int16_t bpm, bool pulseCheck, std::string_view label) {
  const std::string figure = Heart + formatNumber(bpm);
  if (pulseCheck) {
    // One blank after the label, which the panel centres from column 1.
    const int column = static_cast<int>(centred(label, 80).size()) + 2;
    Console::locate(LabelRow, column);
    Console::print(figure);
  } else {
    Console::locate(HeartRow, 1);
    Console::print(centred(figure, 80));
  }
}
} // namespace rideo
