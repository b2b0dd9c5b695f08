/*
 * Writes coloured text at places on an 80-column page; heading, note and prompt go through
 * centredRow, which cuts the text to fit and ends in at.
 */
#include "progress/page_text.h"
#include "console/console.h"

namespace rideo::PageText {

void at(int row, int column, int colour, std::string_view text) {
  Console::locate(row, column);
  Console::setColors(colour);
  Console::printGlyphs(text);
}

void centredRow(int row, int colour, std::string_view text) {
  // Cut before the subtraction below, which is unsigned and would wrap for longer text.
  text = text.substr(0, 80);
  // A text of 12 characters starts at column 1 + 68 / 2 = 35.
  at(row, 1 + static_cast<int>(80 - text.size()) / 2, colour, text);
}

std::string rightAligned(int value, std::size_t width) {
  std::string text = std::to_string(value);
  // A number wider than `width` is kept whole and pushes past its place.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

void heading(const std::string& title, const std::string& firstDay, const std::string& lastDay) {
  Console::setColors(TextColour, 1);
  Console::clear(ClearScope::Whole);
  centredRow(1, TextColour, title);
  centredRow(2, AxisColour, firstDay + " to " + lastDay + " (12 weeks)");
}

void note(const std::string& words) {
  if (!words.empty())
    centredRow(11, TextColour, " " + words + " ");
}

void prompt(const std::string& text) {
  if (!text.empty())
    centredRow(25, AxisColour, text);
}
} // namespace rideo::PageText
