/*
 * Feeds keys to the line editor and checks the text, the cursor and the outcome it reports. The
 * editor is plain state, and LineEditing::apply changes it one key at a time, so a test needs no
 * screen or keyboard. A table covers the editing keys, and later tests cover ending an entry and
 * the limit of 255 characters.
 */
#include "console/line_editor.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
struct EditCase {
  // Becomes part of the test's name, so it must be unique and hold letters and digits, without
  // spaces.
  const char* name;
  std::vector<Key> keys;
  std::string text;
  // Counted from 0, and equal to the text's length when it stands after the last character.
  std::size_t cursor;
};

Key c(char code) {
  // The cast keeps codes above 127 from turning negative where char is signed.
  return Keys::character(static_cast<std::uint8_t>(code));
}
std::vector<Key> typed(std::string_view s) {
  std::vector<Key> keys;
  for (char ch : s)
    keys.push_back(c(ch));
  return keys;
}
// Lets the table join typed text and special keys into one list; the left side is a copy, so
// appending leaves the caller's list alone.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, EditTheEntry) {
  LineEditor editor;
  for (Key key : GetParam().keys)
    LineEditing::apply(editor, key);
  EXPECT_EQ(editor.text, GetParam().text);
  EXPECT_EQ(editor.cursor, GetParam().cursor);
}

const Key Left = Keys::Left, Right = Keys::Right, Home = Keys::Home, End = Keys::End;

// Control keys are given by their codes, Ctrl+A being 1, so c(18) is Ctrl+R and c(21) is Ctrl+U.
// Word moves stop at the start of a word: from 13, the end of "one two three", to 8 and then 4. A
// tab fills with spaces up to the next multiple of 8, so from 2 to 8, and from 8 on to 16.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    ::testing::Values(
        EditCase{"overwriteByDefault", typed("abc") + std::vector{Home} + typed("X"), "Xbc", 1},
        EditCase{"insertToggle", typed("abc") + std::vector{Home, Keys::Insert} + typed("X"),
                 "Xabc", 1},
        EditCase{"ctrlRToggles", typed("abc") + std::vector{Home, c(18)} + typed("X"), "Xabc", 1},
        EditCase{"backspace", typed("abc") + std::vector{Keys::Backspace}, "ab", 2},
        EditCase{"backspaceAtStartDeletesUnder", typed("abc") + std::vector{Home, Keys::Backspace},
                 "bc", 0},
        EditCase{"delete", typed("abc") + std::vector{Left, Keys::Delete}, "ab", 2},
        EditCase{"escapeErases", typed("abc") + std::vector{Keys::Escape}, "", 0},
        EditCase{"ctrlUErases", typed("abc") + std::vector{c(21)}, "", 0},
        EditCase{"ctrlEErasesToEnd", typed("abcd") + std::vector{Left, Left, c(5)}, "ab", 2},
        EditCase{"ctrlEnd", typed("abcd") + std::vector{Left, Keys::CtrlEnd}, "abc", 3},
        EditCase{"leftStopsAtStart", typed("a") + std::vector{Left, Left, c(29)}, "a", 0},
        EditCase{"rightAtEndAppendsSpace", typed("a") + std::vector{Right, c(28)}, "a  ", 3},
        EditCase{"homeEnd", typed("abc") + std::vector{c(11), End}, "abc", 3},
        EditCase{"ctrlKN", typed("abc") + std::vector{c(11)} + std::vector{c(14)}, "abc", 3},
        EditCase{"wordLeft", typed("one two three") + std::vector{Keys::CtrlLeft}, "one two three",
                 8},
        EditCase{"wordLeftTwice", typed("one two three") + std::vector{c(2), c(2)}, "one two three",
                 4},
        EditCase{"wordRight", typed("one two three") + std::vector{Home, Keys::CtrlRight},
                 "one two three", 4},
        EditCase{"ctrlF", typed("one two") + std::vector{Home, c(6), c(6)}, "one two", 7},
        EditCase{"tab", typed("ab") + std::vector{Keys::Tab}, "ab      ", 8},
        EditCase{"tabOnBoundary", typed("abcdefgh") + std::vector{Keys::Tab}, "abcdefgh        ",
                 16},
        EditCase{"storedControls", std::vector{c(1), c(26)}, "\x01\x1a", 2},
        EditCase{"ctrlJNothing", typed("a") + std::vector{c(10)}, "a", 1},
        EditCase{"upOnlyBeeps", typed("a") + std::vector{Keys::Up, Keys::CtrlHome}, "a", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditorOutcome, EnterBreakAndBeeps) {
  LineEditor editor;
  EXPECT_EQ(LineEditing::apply(editor, Keys::Enter), EditOutcome::Done);
  EXPECT_EQ(LineEditing::apply(editor, c(3)), EditOutcome::Break);
  // These keys have no effect on an entry and are reported as a beep.
  for (Key key : {Keys::Up, Keys::Down, Keys::CtrlHome, Keys::CtrlPageDown, c(7), c(12)})
    EXPECT_EQ(LineEditing::apply(editor, key), EditOutcome::Beep);
}

TEST(LineEditorOutcome, The256thCharacterOnlyBeeps) {
  LineEditor editor;
  for (int i = 0; i < 255; ++i)
    ASSERT_EQ(LineEditing::apply(editor, c('x')), EditOutcome::Changed);
  EXPECT_EQ(LineEditing::apply(editor, c('y')), EditOutcome::Beep);
  EXPECT_EQ(editor.text.size(), 255u);
  // Overwriting inside a full entry is still allowed.
  LineEditing::apply(editor, Keys::Home);
  EXPECT_EQ(LineEditing::apply(editor, c('y')), EditOutcome::Changed);
  EXPECT_EQ(LineEditing::apply(editor, Keys::End), EditOutcome::Changed);
  // At the end of the text Right would append a space, and a full entry has no room for it.
  EXPECT_EQ(LineEditing::apply(editor, Keys::Right), EditOutcome::Beep);
}

TEST(LineEditorOutcome, ATabThatWouldPassTheLongestEntryOnlyBeeps) {
  struct TabCase {
    std::size_t typed; // characters in the entry
    bool insert;
    std::size_t cursor; // where the tab is typed
    std::size_t length; // the entry's length after it; 0: it beeps and changes nothing
  };
  // Overwriting, a tab at 240 ends at 248, but at 248 it would need 256 and beeps. At 244 in a
  // full entry it just moves to 248, so the length stays 255. Inserting at 0 adds 8 characters:
  // 240 grows to 248, while 250 would reach 258.
  const TabCase cases[] = {
      {240, false, 240, 248}, {247, false, 247, 248}, {248, false, 248, 0}, {250, false, 250, 0},
      {255, false, 244, 255}, {255, false, 250, 0},   {240, true, 0, 248},  {250, true, 8, 0},
  };
  for (const TabCase& t : cases) {
    SCOPED_TRACE(::testing::Message()
                 << t.typed << (t.insert ? " insert at " : " at ") << t.cursor);
    LineEditor editor;
    // Sets the state directly instead of typing it, so the cursor can start anywhere within the
    // text.
    editor.text.assign(t.typed, 'x');
    editor.insert = t.insert;
    editor.cursor = t.cursor;
    const EditOutcome outcome = LineEditing::apply(editor, Keys::Tab);
    if (t.length != 0) {
      EXPECT_EQ(outcome, EditOutcome::Changed);
      EXPECT_EQ(editor.text.size(), t.length);
      EXPECT_EQ(editor.cursor % 8, 0u);
    } else {
      EXPECT_EQ(outcome, EditOutcome::Beep);
      // A refused tab must leave no partial padding behind.
      EXPECT_EQ(editor.text, std::string(t.typed, 'x'));
      EXPECT_EQ(editor.cursor, t.cursor);
    }
  }
}
} // namespace
