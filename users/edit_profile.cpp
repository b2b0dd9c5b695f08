/*
 * Changes a rider's profile through questions on the text screen. chooseEditType asks which way to
 * go and calls editProfile, which takes each value by itself, or resetProfile, which asks for a Y
 * first. All of them write straight into the caller's profile, so values already accepted stay
 * even if a later one is refused.
 */
#include "users/edit_profile.h"
#include "console/clock.h"
#include "console/console.h"
#include "rules/centring.h"
#include "users/letter_answer.h"
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

namespace {
// The current value is on row 15, the hints on rows 21 and 22, the entry on row 17.
void showHints(std::string_view first, std::string_view second) {
  Console::locate(21, 1);
  Console::printLine(first);
  Console::printLine(second);
  // The cursor goes back up last, so that the caller's prompt lands on row 17 and not below the
  // hints.
  Console::locate(17, 1);
}

// Shows the current value and returns the number typed, unchecked. The range is only text here;
// the caller has to test it.
std::int16_t askNumber(std::string_view current, std::int16_t value, std::string_view validRange,
                       std::string_view prompt) {
  Console::clear(ClearScope::Text);
  Console::locate(15, 1);
  Console::print(current);
  Console::printNumberLine(value);
  showHints(validRange, "Input 0 to leave unchanged");
  return Console::inputInteger(prompt, false);
}

// Long past, so a fresh profile's first rides do not count as a kept week.
constexpr std::string_view ResetRideDate = "08-10-1990";
} // namespace

void chooseEditType(UserProfile& profile) {
  Console::clear(ClearScope::Text);
  Console::locate(15, 1);
  Console::printLine("  EDIT TYPE;");
  Console::printLine();
  Console::printLine("  E - edit existing parameters");
  Console::printLine("  R - reset all parameters");

  std::optional<char> type;
  // An answer other than E or R, in either case, gives no letter, and the row is blanked and asked
  // again.
  while (!type) {
    Console::locate(20, 1);
    Console::spaces(41);
    Console::printLine();
    Console::locate(20, 1);
    type = letterAnswer(Console::inputText("  Edit Selection - ", true), "ER");
  }
  if (type == 'E')
    editProfile(profile);
  else
    resetProfile(profile);
}

void editProfile(UserProfile& profile) {
  Console::clear(ClearScope::Text);
  Console::locate(15, 1);
  Console::print("CURRENT NAME: ");
  Console::printGlyphs(profile.name);
  Console::printLine();
  showHints("Valid input 20 characters or less", "Input null to leave unchanged");
  // Kept as typed; the record cuts it to its 20 characters.
  std::string name = Console::inputText("NEW NAME: ", false);
  // An empty entry means the name stays.
  if (!name.empty())
    profile.name = std::move(name);

  const std::int16_t age =
      askNumber("CURRENT AGE: ", profile.age, "Valid input 15 - 75", "NEW AGE: ");
  // The 0 for "unchanged" needs no case of its own: like any number outside 15 to 75, it leaves
  // the age alone without a message. The level below works the same way.
  if (age >= 15 && age <= 75)
    profile.age = age;

  const std::int16_t level =
      askNumber("CURRENT LEVEL: ", profile.level, "Valid input 1 - 12", "NEW LEVEL: ");
  if (level >= 1 && level <= 12)
    profile.level = level;

  Console::clear(ClearScope::Text);
}

void resetProfile(UserProfile& profile) {
  Console::clear(ClearScope::Text);
  Console::locate(12, 1);
  Console::printLine(centred("**** WARNING ****", 80));
  Console::printLine();
  Console::locate(14, 25);
  Console::printLine("The option you have selected will");
  Console::locate(15, 25);
  Console::printLine("ERASE all previous records!");
  Console::printLine();
  Console::locate(17, 25);
  // Anything but a single y or Y returns here, before the profile is touched.
  if (!letterAnswer(Console::inputText("Proceed ", true), "Y"))
    return;

  Console::clear(ClearScope::Text);
  Console::locate(12, 1);
  profile.name = Console::inputText("NAME: ", true);
  profile.age = Console::inputInteger("AGE: ", true);
  profile.startDate = Clock::today();
  // Index 0 is the latest ride and 3 the oldest, so only the latest is set to today.
  profile.workoutDates[3] = ResetRideDate;
  profile.workoutDates[2] = ResetRideDate;
  profile.workoutDates[1] = ResetRideDate;
  profile.workoutDates[0] = Clock::today();
  profile.level = 1;
}
} // namespace rideo
