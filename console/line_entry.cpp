#include "console/console.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/device/screen_cells.h"
#include "console/device/text_writer.h"
#include "console/devices.h"
#include "console/entry_items.h"
#include "console/fatal.h"
#include "console/line_editor.h"
#include "console/set_aside.h"
#include "console/speaker.h"
#include <algorithm>

namespace rideo {

namespace {
// The edited line as it stands on the screen, from the cell where the entry began.
struct EntryView {
  int row = 1;
  int column = 1;
  std::size_t shown = 0; // characters of the entry drawn last time

  // Screen row and column of the entry's character `index`, scrolling the viewport when
  // the entry runs past its bottom row.
  std::pair<int, int> place(DeviceState& state, std::size_t index) {
    const int linear = column - 1 + static_cast<int>(index);
    int r = row + linear / Screen::Columns;
    const int bottom = row > state.viewBottom ? row : state.viewBottom;
    while (r > bottom) {
      ScreenCells::scrollUp(state, state.viewTop, state.viewBottom);
      --row;
      --r;
    }
    return {r, linear % Screen::Columns + 1};
  }

  void draw(DeviceState& state, const LineEditor& editor) {
    const std::size_t length = std::max(shown, editor.text.size());
    for (std::size_t i = 0; i < length; ++i) {
      auto [r, c] = place(state, i);
      const auto code = i < editor.text.size() ? static_cast<std::uint8_t>(editor.text[i]) : ' ';
      ScreenCells::put(state, r, c, code);
    }
    shown = editor.text.size();
    auto [r, c] = place(state, editor.cursor);
    state.screen.cursorRow = r;
    state.screen.cursorColumn = c;
    ScreenCells::touch(state);
  }

  // Leaves the cursor after the last character, the wrap still pending on a full row.
  void finish(DeviceState& state, const LineEditor& editor) {
    if (editor.text.empty()) {
      state.screen.cursorRow = row;
      state.screen.cursorColumn = column;
      return;
    }
    auto [r, c] = place(state, editor.text.size() - 1);
    state.screen.cursorRow = r;
    state.screen.cursorColumn = c + 1;
  }
};

std::string editLine() {
  DeviceState& state = Devices::state();
  // After a prompt that fills its row the wrap stays pending: the first character goes to
  // the next row, and an empty entry's line end moves down just once.
  EntryView view{state.screen.cursorRow, state.screen.cursorColumn, 0};
  LineEditor editor;
  state.screen.cursorVisible = true;
  ScreenCells::touch(state);
  for (;;) {
    std::optional<Key> key = Keyboard::take(state);
    if (!key) {
      Devices::pump(std::nullopt);
      continue;
    }
    if (Keyboard::isSetAside(*key)) {
      Keyboard::showAside(*key);
      continue;
    }
    switch (LineEditing::apply(editor, *key)) {
    case EditOutcome::Changed:
      view.draw(state, editor);
      break;
    case EditOutcome::Done:
      view.finish(state, editor);
      state.screen.cursorVisible = false;
      ScreenCells::touch(state);
      return editor.text;
    case EditOutcome::Beep:
      Speaker::beep();
      break;
    case EditOutcome::Break:
      state.screen.cursorVisible = false;
      Keyboard::discardAll(state);
      throw BreakRequest{};
    case EditOutcome::Ignored:
      break;
    }
  }
}

// Prompt, edited line and line end; the prompt is written without the fit rule.
std::string promptAndRead(std::string_view prompt, bool questionMark) {
  TextWriter::write(Devices::state(), prompt);
  if (questionMark)
    TextWriter::write(Devices::state(), "? ");
  std::string entry = editLine();
  TextWriter::lineEnd(Devices::state());
  return entry;
}

void redo(bool overflow) {
  TextWriter::lineEnd(Devices::state());
  if (overflow) {
    TextWriter::write(Devices::state(), "Overflow");
    TextWriter::lineEnd(Devices::state());
  }
  TextWriter::write(Devices::state(), "Redo from start");
  TextWriter::lineEnd(Devices::state());
}
} // namespace

namespace Console {
std::string inputText(std::string_view prompt, bool questionMark) {
  for (;;) {
    if (auto item = EntryItems::textItem(promptAndRead(prompt, questionMark)))
      return *item;
    redo(false);
  }
}

std::int16_t inputInteger(std::string_view prompt, bool questionMark) {
  for (;;) {
    const EntryItems::IntegerItem item =
        EntryItems::integerItem(promptAndRead(prompt, questionMark));
    if (item.status == EntryItems::NumberStatus::Ok)
      return item.value;
    redo(item.status == EntryItems::NumberStatus::Overflow);
  }
}

std::optional<Key> takeKey() {
  Devices::drain();
  return Keyboard::take(Devices::state());
}

std::string pollKey() {
  const std::optional<Key> key = takeKey();
  if (!key)
    return {};
  if (key->code != 0)
    return std::string(1, static_cast<char>(key->code));
  return std::string{'\0', static_cast<char>(key->scan)};
}

bool waitForKey(Clock::Deadline deadline) {
  DeviceState& state = Devices::state();
  for (;;) {
    if (!state.keys.empty())
      return true;
    if (Clock::reached(deadline))
      return false;
    Devices::pump(deadline.at);
  }
}
} // namespace Console
} // namespace rideo
