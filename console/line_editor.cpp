/*
 * Applies one key at a time to a LineEditor and tells the caller what to do next. apply sorts keys
 * into stored characters, control codes and extended keys, and many control codes are handed to
 * extendedKey so both forms behave alike. Text never grows past MaxLength, and the cursor stays
 * between 0 and the text's size. Nothing here touches the screen; Changed asks for a redraw, even
 * when a key moved nothing.
 */
#include "console/line_editor.h"
#include <algorithm>
#include <cctype>

namespace rideo {

namespace {
// Control codes that enter the text as characters; apply tests this ahead of its own switch.
bool storedControl(std::uint8_t code) {
  switch (code) {
  case Keys::ctrl('A'):
  case Keys::ctrl('D'):
  case Keys::ctrl('O'):
  case Keys::ctrl('P'):
  case Keys::ctrl('Q'):
  case Keys::ctrl('S'):
  case Keys::ctrl('V'):
  case Keys::ctrl('W'):
  case Keys::ctrl('X'):
  case Keys::ctrl('Y'):
  case Keys::ctrl('Z'):
    return true;
  default:
    return false;
  }
}

// The cast matters: isalnum is undefined for negative values, which codes from 128 up would be
// where char is signed. Those codes all count as parts of words.
bool wordCharacter(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return std::isalnum(code) || code >= 128;
}

EditOutcome store(LineEditor& e, char c) {
  // Overwriting does not lengthen the text, so it still works when the entry is full. At the end
  // of the text, overwrite mode appends.
  if (!e.insert && e.cursor < e.text.size()) {
    e.text[e.cursor++] = c;
    return EditOutcome::Changed;
  }
  if (e.text.size() >= LineEditor::MaxLength)
    return EditOutcome::Beep;
  e.text.insert(e.text.begin() + static_cast<std::ptrdiff_t>(e.cursor), c);
  ++e.cursor;
  return EditOutcome::Changed;
}

// All the spaces or none: a tab that would pass the longest entry only beeps.
EditOutcome tab(LineEditor& e) {
  // Runs to the next multiple of 8: 3 spaces from cursor 5, and a full 8 from cursor 8.
  const std::size_t spaces = 8 - e.cursor % 8;
  // The length the text would reach. With 10 characters and the cursor at 5 it is 13 when
  // inserting, but stays 10 when overwriting.
  const std::size_t length =
      e.insert ? e.text.size() + spaces : std::max(e.text.size(), e.cursor + spaces);
  if (length > LineEditor::MaxLength)
    return EditOutcome::Beep;
  for (std::size_t i = 0; i < spaces; ++i)
    store(e, ' ');
  return EditOutcome::Changed;
}

// Skips separators, then the word before them: in "AB CD" the cursor goes from 5 to 3, then to 0.
EditOutcome previousWord(LineEditor& e) {
  while (e.cursor > 0 && !wordCharacter(e.text[e.cursor - 1]))
    --e.cursor;
  while (e.cursor > 0 && wordCharacter(e.text[e.cursor - 1]))
    --e.cursor;
  return EditOutcome::Changed;
}

// Leaves the current word, then the gap after it: in "AB CD" the cursor goes from 0 to 3, then to
// the end at 5.
EditOutcome nextWord(LineEditor& e) {
  while (e.cursor < e.text.size() && wordCharacter(e.text[e.cursor]))
    ++e.cursor;
  while (e.cursor < e.text.size() && !wordCharacter(e.text[e.cursor]))
    ++e.cursor;
  return EditOutcome::Changed;
}

EditOutcome extendedKey(LineEditor& e, std::uint8_t scan) {
  if (scan == Keys::Delete.scan) {
    if (e.cursor < e.text.size())
      e.text.erase(e.cursor, 1);
    return EditOutcome::Changed;
  }
  if (scan == Keys::CtrlEnd.scan) {
    e.text.erase(e.cursor);
    return EditOutcome::Changed;
  }
  if (scan == Keys::Left.scan) {
    if (e.cursor > 0)
      --e.cursor;
    return EditOutcome::Changed;
  }
  if (scan == Keys::Right.scan) {
    if (e.cursor < e.text.size()) {
      ++e.cursor;
      return EditOutcome::Changed;
    }
    // At the end of the text, moving right adds a space, or beeps when the entry is full.
    return store(e, ' ');
  }
  if (scan == Keys::CtrlLeft.scan)
    return previousWord(e);
  if (scan == Keys::CtrlRight.scan)
    return nextWord(e);
  if (scan == Keys::Home.scan) {
    e.cursor = 0;
    return EditOutcome::Changed;
  }
  if (scan == Keys::End.scan) {
    e.cursor = e.text.size();
    return EditOutcome::Changed;
  }
  if (scan == Keys::Insert.scan) {
    e.insert = !e.insert;
    return EditOutcome::Changed;
  }
  return EditOutcome::Beep;
}
} // namespace

namespace LineEditing {
EditOutcome apply(LineEditor& e, Key key) {
  // A zero code marks an extended key, told apart by its scan code.
  if (key.code == 0)
    return extendedKey(e, key.scan);
  const std::uint8_t code = key.code;
  if ((code >= 32 && code != 127) || storedControl(code))
    return store(e, static_cast<char>(code));
  switch (code) {
  case 13:
    return EditOutcome::Done;
  // Backspace removes the character before the cursor; at the start of the text it removes the
  // first one instead.
  case 8:
    if (e.cursor > 0)
      e.text.erase(--e.cursor, 1);
    else if (!e.text.empty())
      e.text.erase(0, 1);
    return EditOutcome::Changed;
  // Empties the entry but keeps the insert mode.
  case 27:
  case Keys::ctrl('U'):
    e.text.clear();
    e.cursor = 0;
    return EditOutcome::Changed;
  case Keys::ctrl('E'):
    return extendedKey(e, Keys::CtrlEnd.scan);
  case 29: // Ctrl+]
    return extendedKey(e, Keys::Left.scan);
  case 28: // Ctrl+backslash
    return extendedKey(e, Keys::Right.scan);
  case Keys::ctrl('B'):
    return previousWord(e);
  case Keys::ctrl('F'):
    return nextWord(e);
  case Keys::ctrl('K'):
    return extendedKey(e, Keys::Home.scan);
  case Keys::ctrl('N'):
    return extendedKey(e, Keys::End.scan);
  case Keys::ctrl('R'):
    return extendedKey(e, Keys::Insert.scan);
  case 9:
    return tab(e);
  case Keys::ctrl('C'):
    return EditOutcome::Break;
  case Keys::ctrl('J'):
    return EditOutcome::Ignored;
  // Code 127 ends up here, having been kept out of the stored characters above.
  default:
    return EditOutcome::Beep;
  }
}
} // namespace LineEditing
} // namespace rideo
