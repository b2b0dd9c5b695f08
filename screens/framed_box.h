#pragma once
#include <string_view>

namespace rideo {

// The five-line framed box of the opening screens, each line centred in 80 columns and
// written after a Console::locate of its row: the two edges first, then the two sides,
// then the title between them.
void drawFramedBox(int topRow, std::string_view edge, std::string_view side,
                   std::string_view title);
} // namespace rideo
