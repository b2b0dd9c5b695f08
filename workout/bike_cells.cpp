/*
 * Turns the bike's fresh figures into one line of text and prints it on the panel. A missing
 * figure is skipped, and the line is built whole before anything is printed, so with no figures
 * the cursor stays where it was.
 */
#include "workout/bike_cells.h"
#include "console/console.h"
#include "rules/centring.h"
#include "workout/pace_prompt.h"
#include <cmath>

namespace rideo {

namespace {
constexpr char Faster = '\x1e'; // ▲ in code page 437
constexpr int BikeRow = 24;

std::string whole(double value) {
  return std::to_string(std::lround(value));
}
} // namespace

std::string bikeLine(const BikeShown& shown) {
  std::string line;
  const auto add = [&line](const std::string& figure) {
    if (!line.empty())
      line += "  ";
    line += figure;
  };
  if (shown.cadenceRpm)
    add(whole(*shown.cadenceRpm) + " rpm");
  if (shown.speedKmh) {
    // Whole tenths split into digits: 30 km/h gives 186, shown as 18.6 mph.
    const int tenths = tenthsOfMph(*shown.speedKmh);
    add(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " mph" +
        (shown.faster ? std::string(" ") + Faster : std::string()));
  }
  if (shown.powerWatts)
    add(whole(*shown.powerWatts) + " W");
  return line;
}

void showBikeFigures(const BikeShown& shown) {
  const std::string line = bikeLine(shown);
  if (line.empty())
    return;
  Console::locate(BikeRow, 1);
  Console::print(centred(line, 80));
}
} // namespace rideo
