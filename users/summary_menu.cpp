/*
 * Prints the rider's data and the plan at fixed screen rows, then asks at row 24 until the answer
 * maps to a menu choice. The item helpers end their line, so the layout goes back up with
 * rightColumn to fill the second half of the row just left.
 */
#include "users/summary_menu.h"
#include "console/console.h"
#include "rules/ride_length.h"
#include "users/letter_answer.h"
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

namespace {
constexpr int RightColumn = 40;

void textItem(std::string_view label, std::string_view value) {
  Console::print(label);
  Console::printGlyphs(value);
  Console::printLine();
}

void numberItem(std::string_view label, std::int16_t value) {
  Console::print(label);
  Console::printNumberLine(value);
}

void rightColumn(int row) {
  Console::locate(row, RightColumn);
}

// A letter must stand both in the list given to letterAnswer and in a case here. No letter becomes
// '\0', which falls to the default and makes the caller ask again.
std::optional<MenuChoice> menuChoice(std::string_view answer) {
  switch (letterAnswer(answer, "CESX").value_or('\0')) {
  case 'C':
    return MenuChoice::Change;
  case 'E':
    return MenuChoice::Edit;
  case 'S':
    return MenuChoice::Start;
  case 'X':
    return MenuChoice::Exit;
  default:
    return std::nullopt;
  }
}
} // namespace

MenuChoice showSummaryMenu(const UserProfile& profile, const TrainingPlan& plan) {
  Console::locate(11, 1);
  Console::printLine("**** USER DATA ****");
  textItem("NAME   : ", profile.name);
  // The title takes row 11 and the name row 12, whose line end has moved the cursor on; this
  // returns to row 12 for the age.
  rightColumn(12);
  numberItem("AGE    : ", profile.age);
  textItem("St.DATE: ", profile.startDate);
  rightColumn(13);
  textItem("Lt.DATE: ", profile.workoutDates[0]);
  numberItem("Level  : ", profile.level);
  rightColumn(14);
  numberItem("Freq   : ", plan.perWeek);
  numberItem("Speed  : ", plan.speed);
  rightColumn(15);
  numberItem("Time   : ", plan.minutes);
  Console::print("Meters : ");
  Console::printNumberLine(wholeRideMeters(plan));

  Console::printLine();
  Console::printLine("**** MENU SELECTIONS ****");
  Console::printLine("C - change user");
  Console::printLine("E - edit user parameters");
  Console::printLine("S - start the workout");
  Console::printLine("X - exit the program");

  std::optional<MenuChoice> choice;
  do {
    // Blanks columns 1 to 32 first, so that a refused answer does not stay beside the new prompt.
    Console::locate(24, 1);
    Console::spaces(32);
    Console::printLine();
    Console::locate(24, 5);
    choice = menuChoice(Console::inputText("SELECTION:", true));
  } while (!choice);
  return *choice;
}
} // namespace rideo
