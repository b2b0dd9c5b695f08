/*
 * Shows a fixed health warning under a framed title, sounds an alert and asks for ENTER, one step
 * after the other. The frame is placed by row number, and the body and the prompt then follow line
 * by line from row 8. It ends by setting new colours and clearing the screen, so the next screen
 * starts from 15 on 1.
 */
#include "screens/health_warning.h"
#include "console/console.h"
#include "screens/alert_sounds.h"
#include "screens/framed_box.h"
#include <array>

namespace rideo {

namespace {
// Each of the three is centred on its own, so they need the same length for the frame's sides to
// line up.
constexpr std::string_view Edge = "**********************";
constexpr std::string_view Side = "*                    *";
constexpr std::string_view Title = "*  IMPORTANT WARNING *";

constexpr std::array<std::string_view, 15> Body = {
    "  Before engaging in ANY home fitness activity it is ESSENTIAL that you ",
    "  CONSULT A PHYSICIAN!!! This is particularly important if there is a history",
    "  of hypertension, heart disease, diabetes or if you are pregnant.",
    "",
    "  If you experience any shortness of breath, pain or dizzyness during the",
    "  activity, CEASE AT ONCE AND CONSULT A PHYSICIAN!!!",
    "",
    "  This program is distributed AS-IS. The authors specifically disclaim all",
    "  warranties, expressed or implied, including, but not limited to, implied",
    "  warranties of merchantability and fitness for a particular purpose with",
    "  respect to defects in the diskette and documentation, and program licence",
    "  granted herein, in particular, without limiting operation of the program",
    "  licence with respect to any use or purpose. In no event shall the authors",
    "  be liable for any injury, loss of profit or damage including but not",
    "  limited to special, consequential or other damages.",
};
} // namespace

void showHealthWarning() {
  Console::setColors(15, 4);
  Console::clear(ClearScope::Whole);
  drawFramedBox(2, Edge, Side, Title);
  // The box fills rows 2 to 6 and row 7 stays blank. The 15 body lines then take rows 8 to 22, and
  // after an empty line the prompt lands on row 24; a longer body would push it further down.
  Console::locate(8);
  for (std::string_view line : Body) {
    Console::printLine(line);
  }
  // The text stands alone while the alert plays; the prompt comes after it.
  warble(2, 2000, 500);
  Console::printLine("");
  Console::print("    ");
  Console::inputText("Press ENTER To Continue ", false);
  Console::setColors(15, 1);
  Console::clear(ClearScope::Whole);
}
} // namespace rideo
