/*
 * Paints the opening screen, a framed box above two lines centred in 80 columns, and holds it for
 * three seconds.
 */
#include "screens/title_screen.h"
#include "console/clock.h"
#include "console/console.h"
#include "rules/centring.h"
#include "screens/framed_box.h"

namespace rideo {

namespace {
// The three rows share one width, so the box's right border lines up.
constexpr std::string_view Edge = "*********************";
constexpr std::string_view Side = "*                   *";
constexpr std::string_view Maker = "*  Quillex Systems  *";
} // namespace

void showTitleScreen(std::string_view productName, std::string_view versionLine) {
  Console::setColors(7, 1);
  Console::clear(ClearScope::Whole);
  drawFramedBox(8, Edge, Side, Maker);
  Console::locate(17);
  Console::printLine(centred(productName, 80));
  Console::printLine(centred(versionLine, 80));
  Clock::sleep(3);
}
} // namespace rideo
