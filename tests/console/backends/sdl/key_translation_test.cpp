/*
 * Checks how SDL key presses and text become the program's input events. One press can bring two
 * SDL events, a key and its text, so a translated press has two answers: the event it gives, if
 * any, and whether the text that comes with it may still be used. The tables check both answers
 * together, as a wrong pair would lose a character or type it twice. Text input is checked by
 * itself, down to the code page bytes, and so is the key combination that switches full screen.
 */
#include "console/backends/sdl/key_translation.h"
#include <gtest/gtest.h>

using namespace rideo;

namespace {
using Kind = InputEvent::Kind;

struct Case {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  // Empty means the press itself gives nothing. The character may still come as text, if
  // textAccepted is true.
  std::optional<InputEvent> expected;
  // Every row with Ctrl has false here. Alt alone, or with a function key, leaves it true, while
  // Alt with a letter or Space makes it false.
  bool textAccepted;
};

InputEvent key(Key k) {
  return {Kind::Key, k};
}
// The key in these two events stays at its default. The test compares keys for every kind of
// event, so a Break that carried the code of C would fail.
const InputEvent Break{Kind::Break, {}};
const InputEvent Modifier{Kind::ModifierPress, {}};

// For Ctrl with a letter or bracket the expected code is the low five bits of the character: ] is
// 0x5D, which leaves 0x1D, or 29. Shift makes no difference, so Ctrl+Shift+E is still 5. Ctrl+C is
// the exception and gives a Break. Right Alt, or the Mode modifier beside left Alt, counts as
// AltGr and leaves the letter to text input, where left Alt alone gives an extended code. Num Lock
// decides whether keypad 4 is Left or a typed digit.
const Case Cases[] = {
    {"plain letter is left to text input", SDLK_a, KMOD_NONE, std::nullopt, true},
    {"shifted letter too", SDLK_a, KMOD_LSHIFT, std::nullopt, true},
    {"AltGr letter types its character", SDLK_q, KMOD_RALT, std::nullopt, true},
    {"AltGr as Mode types too", SDLK_q, KMOD_LALT | KMOD_MODE, std::nullopt, true},
    {"Alt+letter types nothing", SDLK_q, KMOD_LALT, key(Keys::extended(0x10)), false},
    {"Alt+key without an Alt code", SDLK_SPACE, KMOD_LALT, std::nullopt, false},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, key(Keys::character(1)), false},
    {"Ctrl+Z", SDLK_z, KMOD_RCTRL, key(Keys::character(26)), false},
    {"Ctrl+Shift+E", SDLK_e, KMOD_LCTRL | KMOD_LSHIFT, key(Keys::character(5)), false},
    {"Ctrl+C breaks", SDLK_c, KMOD_LCTRL, Break, false},
    {"Ctrl+Break breaks", SDLK_PAUSE, KMOD_RCTRL, Break, false},
    {"Pause alone does nothing", SDLK_PAUSE, KMOD_NONE, std::nullopt, true},
    {"Ctrl+]", SDLK_RIGHTBRACKET, KMOD_LCTRL, key(Keys::character(29)), false},
    {"Ctrl+\\", SDLK_BACKSLASH, KMOD_LCTRL, key(Keys::character(28)), false},
    {"Ctrl+[", SDLK_LEFTBRACKET, KMOD_LCTRL, key(Keys::character(27)), false},
    {"Ctrl+digit types nothing", SDLK_1, KMOD_LCTRL, std::nullopt, false},
    {"Enter", SDLK_RETURN, KMOD_NONE, key(Keys::Enter), true},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key(Keys::Enter), true},
    {"Ctrl+Enter is a line feed", SDLK_RETURN, KMOD_LCTRL, key(Keys::character(10)), false},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, key(Keys::Backspace), true},
    {"Tab", SDLK_TAB, KMOD_NONE, key(Keys::Tab), true},
    {"Shift+Tab", SDLK_TAB, KMOD_RSHIFT, key(Keys::extended(0x0F)), true},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, key(Keys::Escape), true},
    {"Left", SDLK_LEFT, KMOD_NONE, key(Keys::Left), true},
    {"Right", SDLK_RIGHT, KMOD_NONE, key(Keys::Right), true},
    {"Up", SDLK_UP, KMOD_NONE, key(Keys::Up), true},
    {"Down", SDLK_DOWN, KMOD_NONE, key(Keys::Down), true},
    {"Shift+Left is Left", SDLK_LEFT, KMOD_LSHIFT, key(Keys::Left), true},
    {"Home", SDLK_HOME, KMOD_NONE, key(Keys::Home), true},
    {"End", SDLK_END, KMOD_NONE, key(Keys::End), true},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, key(Keys::PageUp), true},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, key(Keys::PageDown), true},
    {"Ins", SDLK_INSERT, KMOD_NONE, key(Keys::Insert), true},
    {"Del", SDLK_DELETE, KMOD_NONE, key(Keys::Delete), true},
    {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, key(Keys::CtrlLeft), false},
    {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, key(Keys::CtrlRight), false},
    {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, key(Keys::CtrlHome), false},
    {"Ctrl+End", SDLK_END, KMOD_LCTRL, key(Keys::CtrlEnd), false},
    {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, key(Keys::CtrlPageUp), false},
    {"Ctrl+PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, key(Keys::CtrlPageDown), false},
    {"keypad 4 without Num Lock", SDLK_KP_4, KMOD_NONE, key(Keys::Left), true},
    {"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, key(Keys::Delete), true},
    {"keypad 4 with Num Lock types", SDLK_KP_4, KMOD_NUM, std::nullopt, true},
    {"F1", SDLK_F1, KMOD_NONE, key(Keys::function(1)), true},
    {"F10", SDLK_F10, KMOD_NONE, key(Keys::function(10)), true},
    {"F11", SDLK_F11, KMOD_NONE, key(Keys::function(11)), true},
    {"F12", SDLK_F12, KMOD_NONE, key(Keys::function(12)), true},
    {"Shift+F1", SDLK_F1, KMOD_LSHIFT, key(Keys::extended(0x54)), true},
    {"Ctrl+F10", SDLK_F10, KMOD_LCTRL, key(Keys::extended(0x67)), false},
    {"Alt+F5", SDLK_F5, KMOD_LALT, key(Keys::extended(0x6C)), true},
    {"Ctrl+F12", SDLK_F12, KMOD_LCTRL, key(Keys::extended(0x8A)), false},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, Modifier, true},
    {"right Shift alone", SDLK_RSHIFT, KMOD_RSHIFT, Modifier, true},
    {"Ctrl alone", SDLK_LCTRL, KMOD_LCTRL, Modifier, false},
    {"right Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, Modifier, false},
    {"Alt alone", SDLK_LALT, KMOD_LALT, Modifier, true},
    {"AltGr alone", SDLK_RALT, KMOD_RALT, Modifier, true},
};

TEST(KeyTranslation, KeyPresses) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    const KeyTranslation::KeyDown got = KeyTranslation::keyDown(c.sym, c.mod);
    // Must be an ASSERT: the lines below read got.event when an event is expected, and it has to
    // hold one by then. A mismatch ends the whole test, so later rows do not run.
    ASSERT_EQ(got.event.has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(got.event->kind, c.expected->kind);
      EXPECT_EQ(got.event->key, c.expected->key);
    }
    EXPECT_EQ(got.textAccepted, c.textAccepted);
  }
}

// Takes the character codes out of the events and checks on the way that each one is a key with
// scan code 0, as typed text must be. The checks are EXPECT because an ASSERT cannot be used in a
// function that returns a value.
std::vector<std::uint8_t> codes(const std::vector<InputEvent>& events) {
  std::vector<std::uint8_t> out;
  for (const InputEvent& e : events) {
    EXPECT_EQ(e.kind, Kind::Key);
    EXPECT_EQ(e.key.scan, 0);
    out.push_back(e.key.code);
  }
  return out;
}

TEST(KeyTranslation, TextInputBecomesCodePage437) {
  struct TextCase {
    const char* utf8;
    std::vector<std::uint8_t> expected;
  };
  // One string can give several events, in order, and a character without a code is dropped while
  // its neighbours stay: a, é, € and b give three codes. In the broken string 0xFF can never start
  // a character and the last 0xC3 lacks its second byte, so only x remains. The b stands in a
  // literal of its own because the hex escape before it would take it as another digit.
  const TextCase cases[] = {
      {"a", {'a'}},
      {" ", {' '}},
      {"\xC3\xA9", {0x82}},     // é
      {"\xC3\xBC", {0x81}},     // ü
      {"\xC2\xA3", {0x9C}},     // £
      {"\xC3\x9F", {0xE1}},     // ß
      {"\xE2\x96\x88", {0xDB}}, // █
      {"\xE2\x82\xAC", {}},     // € has no code
      {"a\xC3\xA9\xE2\x82\xAC"
       "b",
       {'a', 0x82, 'b'}},
      {"\xF0\x9F\x98\x80", {}}, // an emoji
      {"\xFFx\xC3", {'x'}},     // broken bytes are skipped
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(codes(KeyTranslation::textInput(c.utf8)), c.expected);
  }
}

// Either Alt key and either Enter will do, and Num Lock is ignored. Ctrl held as well rules it
// out, and Alt with another key does not count.
TEST(KeyTranslation, AltEnterTogglesFullScreen) {
  EXPECT_TRUE(KeyTranslation::togglesFullScreen(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(KeyTranslation::togglesFullScreen(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
  EXPECT_FALSE(KeyTranslation::togglesFullScreen(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(KeyTranslation::togglesFullScreen(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL));
  EXPECT_FALSE(KeyTranslation::togglesFullScreen(SDLK_a, KMOD_LALT));
}
} // namespace
