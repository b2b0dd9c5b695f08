/*
 * Repaints the text part of the screen for one step, wiping it first, so whatever else goes on it
 * must be printed afterwards.
 */
#include "workout/phase_panel.h"
#include "console/console.h"
#include "rules/centring.h"
#include <cmath>
#include <string>

namespace rideo {

namespace {
void panelLine(int row, const std::string& text) {
  Console::locate(row, 1);
  Console::printLine(centred(text, 80));
}
} // namespace

void showPhasePanel(int foreground, int background, std::string_view label, std::int16_t speed,
                    float elapsedSeconds, float meters) {
  Console::setColors(foreground, background);
  Console::clear(ClearScope::Text);
  panelLine(13, std::string(label));
  if (speed != 0) {
    panelLine(16, "SPEED - " + formatNumber(speed));
  }
  // Tested before rounding down, so half a second already fills the row, with the figure 0.
  if (elapsedSeconds != 0) {
    panelLine(17, "# SECONDS # - " + formatNumber(std::floor(elapsedSeconds)));
  }
  if (meters != 0) {
    panelLine(20, "METERS - " + formatNumber(std::floor(meters)));
  }
}
} // namespace rideo
