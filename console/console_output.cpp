/*
 * Carries out the program's screen requests on the shared DeviceState. A request is checked before
 * the state changes, and a bad one leaves through fail, which throws. Clearing goes to ScreenCells
 * and printing to TextWriter, which also moves the cursor. Functions that change the screen
 * without printing end with touch, so that its version shows the change.
 */
#include "console/console.h"
#include "console/device/device_state.h"
#include "console/device/screen_cells.h"
#include "console/device/text_writer.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/run_time_errors.h"

namespace rideo {

namespace {
using RunTimeError::IllegalFunctionCall;

bool graphicsMode(const DeviceState& state) {
  return state.screen.mode == DisplayMode::Graphics;
}

void cursorToViewTop(DeviceState& state) {
  state.screen.cursorRow = state.viewTop;
  state.screen.cursorColumn = 1;
}

// Zeroes the viewport's pixels, edges included, and flags the cells they fall in as graphic;
// characters stored in those cells stay.
void clearGraphicsViewport(DeviceState& state) {
  const GraphicsViewport& v = state.viewport;
  for (int y = v.top; y <= v.bottom; ++y)
    for (int x = v.left; x <= v.right; ++x)
      state.screen.pixel(x, y) = 0;
  ScreenCells::markGraphic(state, v.left, v.top, v.right, v.bottom);
}
} // namespace

namespace Console {
void clear(ClearScope scope, Where where) {
  DeviceState& state = Devices::state();
  switch (scope) {
  case ClearScope::Whole:
  case ClearScope::Graphics:
    // In the graphics mode both scopes act alike, and a set viewport limits the clearing to its
    // pixels and leaves the cursor alone. In text mode the graphics scope blanks nothing.
    if (graphicsMode(state)) {
      if (state.viewport.set) {
        clearGraphicsViewport(state);
      } else {
        ScreenCells::blankRows(state, 1, Screen::Rows);
        cursorToViewTop(state);
      }
    } else if (scope == ClearScope::Whole) {
      ScreenCells::blankRows(state, state.viewTop, state.viewBottom);
      // A viewport that ends above the last row does not cover it, so that row is blanked
      // separately.
      if (state.viewBottom < Screen::Rows)
        ScreenCells::blankRows(state, Screen::Rows, Screen::Rows);
      cursorToViewTop(state);
    }
    break;
  case ClearScope::Text:
    ScreenCells::blankRows(state, state.viewTop, state.viewBottom);
    cursorToViewTop(state);
    break;
  default:
    fail(IllegalFunctionCall, where);
  }
  ScreenCells::touch(state);
}

void locate(std::optional<int> row, std::optional<int> column, Where where) {
  DeviceState& state = Devices::state();
  if (row) {
    // The last row is allowed even outside the viewport: with a viewport of rows 5 to 10, rows 7
    // and 25 pass and 12 fails. Both arguments are tested before either is stored, so a failed
    // call leaves the cursor in place.
    const bool inView = *row >= state.viewTop && *row <= state.viewBottom;
    if (*row < 1 || *row > Screen::Rows || !(inView || *row == Screen::Rows))
      fail(IllegalFunctionCall, where);
  }
  if (column && (*column < 1 || *column > Screen::Columns))
    fail(IllegalFunctionCall, where);
  if (row)
    state.screen.cursorRow = *row;
  if (column)
    state.screen.cursorColumn = *column;
  ScreenCells::touch(state);
}

void setColors(std::optional<int> foreground, std::optional<int> background, Where where) {
  DeviceState& state = Devices::state();
  const int foregroundLimit = graphicsMode(state) ? 15 : 31;
  if (!foreground && !background)
    fail(IllegalFunctionCall, where);
  if (foreground && (*foreground < 0 || *foreground > foregroundLimit))
    fail(IllegalFunctionCall, where);
  // Text mode accepts 0 to 15 too, but its cells keep the low three bits, so 9 is stored there as
  // 1.
  if (background && (*background < 0 || *background > 15))
    fail(IllegalFunctionCall, where);
  if (foreground)
    state.foreground = *foreground;
  if (background) {
    state.background = *background;
    if (graphicsMode(state))
      state.screen.background = static_cast<std::uint8_t>(*background);
  }
  ScreenCells::touch(state);
}

void setTextViewport(int top, int bottom, Where where) {
  DeviceState& state = Devices::state();
  if (top < 1 || top > bottom || bottom > Screen::Rows)
    fail(IllegalFunctionCall, where);
  state.viewTop = top;
  state.viewBottom = bottom;
  cursorToViewTop(state);
  ScreenCells::touch(state);
}

void print(std::string_view text) {
  TextWriter::writeItem(Devices::state(), text);
}

void printLine(std::string_view text) {
  TextWriter::writeItem(Devices::state(), text);
  TextWriter::lineEnd(Devices::state());
}

void printNumber(std::int16_t value) {
  // The trailing space is part of the item, so it counts when writeItem tests whether the number
  // fits the row.
  TextWriter::writeItem(Devices::state(), formatNumber(value) + " ");
}
void printNumber(float value) {
  TextWriter::writeItem(Devices::state(), formatNumber(value) + " ");
}
void printNumberLine(std::int16_t value) {
  printNumber(value);
  TextWriter::lineEnd(Devices::state());
}
void printNumberLine(float value) {
  printNumber(value);
  TextWriter::lineEnd(Devices::state());
}

void spaces(std::int16_t count) {
  if (count <= 0)
    return;
  // Whole rows drop out of the count: 85 writes 5 spaces and 80 writes none.
  TextWriter::write(Devices::state(),
                    std::string(static_cast<std::size_t>(count % Screen::Columns), ' '));
}

void printGlyphs(std::string_view text) {
  TextWriter::writeItem(Devices::state(), text, true);
}
} // namespace Console
} // namespace rideo
