#include "screens/title_screen.h"
#include "console/clock.h"
#include "console/console.h"
#include "workout/centring.h"

namespace {
constexpr std::string_view Edge = "*********************";
constexpr std::string_view Side = "*                   *";
constexpr std::string_view Maker = "*  Quillex Systems  *";

void boxLine(int row, std::string_view text) {
  Console::locate(row);
  Console::printLine(centred(text, 80));
}
} // namespace

void showTitleScreen(std::string_view productName, std::string_view versionLine) {
  Console::setColors(7, 1);
  Console::clear(ClearScope::Whole);
  boxLine(8, Edge);
  boxLine(12, Edge);
  boxLine(9, Side);
  boxLine(11, Side);
  boxLine(10, Maker);
  Console::locate(17);
  Console::printLine(centred(productName, 80));
  Console::printLine(centred(versionLine, 80));
  Clock::sleep(3);
}
