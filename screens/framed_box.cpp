/*
 * Draws five rows from topRow down, working from the outside in; each goes through one helper that
 * moves to the row and prints the text centred, so no line may exceed 80 characters.
 */
#include "screens/framed_box.h"
#include "console/console.h"
#include "rules/centring.h"

namespace rideo {

namespace {
void centredRow(int row, std::string_view text) {
  Console::locate(row);
  Console::printLine(centred(text, 80));
}
} // namespace

void drawFramedBox(int topRow, std::string_view edge, std::string_view side,
                   std::string_view title) {
  centredRow(topRow, edge);
  centredRow(topRow + 4, edge);
  centredRow(topRow + 1, side);
  centredRow(topRow + 3, side);
  centredRow(topRow + 2, title);
}
} // namespace rideo
