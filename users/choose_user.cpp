/*
 * Lists the name stored in each slot of the user file, then asks for a slot until the number is in
 * range. The record file stays open through the question and is closed before the screen is
 * cleared.
 */
#include "users/choose_user.h"
#include "console/console.h"
#include "console/record_file.h"
#include "console/text_field.h"
#include "profile/user_file.h"
#include "profile/user_record.h"
#include <span>

namespace rideo {

std::int16_t chooseUser() {
  RecordFile::open(UserFile::Name, UserRecord::Size);
  Console::clear(ClearScope::Text);
  Console::locate(11, 1);
  Console::printLine(" CURRENT USERS ON DISK;");
  Console::printLine();
  for (std::int16_t slot = 1; slot <= UserFile::Slots; ++slot) {
    const auto record = RecordFile::read(slot);
    Console::spaces(5);
    Console::print(" #");
    Console::printNumber(slot);
    Console::print(".  ");
    // Stored as they are: padding, zero bytes and control codes all show as glyphs.
    Console::printGlyphs(TextField::read(std::span(record).first(UserRecord::NameWidth)));
    Console::printLine();
  }

  std::int16_t answer = 0;
  // Starting from 0 makes the question appear at least once.
  while (answer <= 0 || answer > UserFile::Slots) {
    Console::locate(21, 1);
    // Blanks what an earlier answer left on the row, then goes back to its start for the prompt.
    Console::spaces(30);
    Console::printLine();
    Console::locate(21, 1);
    answer = Console::inputInteger(" Select User - ", true);
  }
  RecordFile::close();
  Console::clear(ClearScope::Text);
  return answer;
}
} // namespace rideo
