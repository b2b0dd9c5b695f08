#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rideo {

// The text of the rider's pages, written over their charts: only the text's own cells
// change, the chart around it stays.
namespace PageText {
constexpr int TextColour = 15, AxisColour = 7;

void at(int row, int column, int colour, std::string_view text);
void centredRow(int row, int colour, std::string_view text);
std::string rightAligned(int value, std::size_t width);
// Clears the page and writes its title and the twelve weeks it shows.
void heading(const std::string& title, const std::string& firstDay, const std::string& lastDay);
// What the page says instead of its chart (`words`; none: nothing) and the prompt, if any.
void note(const std::string& words);
void prompt(const std::string& text);
} // namespace PageText
} // namespace rideo
