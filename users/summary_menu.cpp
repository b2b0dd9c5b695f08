#include "users/summary_menu.h"
#include "console/console.h"
#include "workout/distance.h"
#include <array>
#include <cmath>
#include <string_view>

namespace {
constexpr int RightColumn = 40;
// Warm-up and cool-down, four minutes each, come on top of the plan's minutes.
constexpr int WarmUpAndCoolDownSeconds = 480;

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

bool isMenuLetter(const std::string& answer) {
  static constexpr std::array<std::string_view, 8> letters = {"C", "E", "S", "X",
                                                              "c", "e", "s", "x"};
  for (auto letter : letters)
    if (answer == letter)
      return true;
  return false;
}
} // namespace

std::string showSummaryMenu(const UserProfile& profile, const TrainingPlan& plan) {
  Console::locate(11, 1);
  Console::printLine("**** USER DATA ****");
  textItem("NAME   : ", profile.name);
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
  const float seconds = static_cast<float>(plan.minutes * 60 + WarmUpAndCoolDownSeconds);
  Console::print("Meters : ");
  Console::printNumberLine(std::floor(distanceMeters(plan.speed, seconds)));

  Console::printLine();
  Console::printLine("**** MENU SELECTIONS ****");
  Console::printLine("C - change user");
  Console::printLine("E - edit user parameters");
  Console::printLine("S - start the workout");
  Console::printLine("X - exit the program");

  std::string answer;
  do {
    Console::locate(24, 1);
    Console::spaces(32);
    Console::printLine();
    Console::locate(24, 5);
    answer = Console::inputText("SELECTION:", true);
  } while (!isMenuLetter(answer));
  return answer;
}
