/*
 * Turns strings into cells at the shared cursor: writeItem decides whether to start on a new row,
 * write places the characters, and lineEnd moves down or scrolls the text viewport.
 */
#include "console/device/text_writer.h"
#include "console/device/device_state.h"
#include "console/device/screen_cells.h"

namespace rideo {

namespace TextWriter {
void lineEnd(DeviceState& state) {
  Screen& screen = state.screen;
  screen.cursorColumn = 1;
  // A cursor below the viewport, say on row 25, also scrolls it and returns to its last row.
  if (screen.cursorRow == state.viewBottom || screen.cursorRow > state.viewBottom) {
    ScreenCells::scrollUp(state, state.viewTop, state.viewBottom);
    screen.cursorRow = state.viewBottom;
  } else {
    ++screen.cursorRow;
  }
  ScreenCells::touch(state);
}

void write(DeviceState& state, std::string_view text, bool glyphsOnly) {
  Screen& screen = state.screen;
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == 13 && !glyphsOnly) {
      lineEnd(state);
      continue;
    }
    if (screen.cursorColumn > Screen::Columns)
      lineEnd(state);
    ScreenCells::put(state, screen.cursorRow, screen.cursorColumn, code);
    // After column 80 the cursor rests at 81 until the next character, so a full row followed by a
    // line end leaves no blank row.
    ++screen.cursorColumn;
  }
}

void writeItem(DeviceState& state, std::string_view text, bool glyphsOnly) {
  const Screen& screen = state.screen;
  // At column 70 eleven places are left, so a twelve-character item starts a new row. At column 1
  // a longer item stays, and write breaks it.
  const int left = Screen::Columns - screen.cursorColumn + 1;
  if (screen.cursorColumn != 1 && static_cast<int>(text.size()) > left)
    lineEnd(state);
  write(state, text, glyphsOnly);
}
} // namespace TextWriter
} // namespace rideo
