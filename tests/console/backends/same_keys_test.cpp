/*
 * Checks that two ways of reading the keyboard agree. Each table row holds one key twice: as the
 * bytes a terminal sends, and as the key symbol and modifiers SDL reports. Both forms become event
 * lists, which are written out as text and compared, so a row needs no expected code of its own. A
 * separate test pins one real code, since two sides wrong in the same way would still agree.
 */
#include "console/backends/sdl/key_translation.h"
#include "console/backends/terminal/terminal_input.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

// A key pressed in the terminal or in the window gives the program the same code.
namespace {
struct SameKey {
  const char* name;
  std::string terminalBytes; // what an xterm sends for the key
  SDL_Keycode sym;           // what SDL reports for it
  Uint16 mod;
};

// An empty list gives an empty string, so a key that neither side answers, as in the Alt+Space
// row, compares as equal.
std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    char text[32];
    std::snprintf(text, sizeof text, "[%d %d/%02X]", static_cast<int>(e.kind), e.key.code,
                  e.key.scan);
    out += text;
  }
  return out;
}

// The flush matters for Esc: a lone \x1b is also the start of longer sequences such as \x1b[A, so
// the decoder may hold it until told that nothing follows.
std::vector<InputEvent> fromTerminal(const std::string& bytes) {
  InputDecoder decoder;
  std::vector<InputEvent> events = TerminalInput::decode(decoder, bytes).events;
  for (const InputEvent& e : TerminalInput::flush(decoder).events)
    events.push_back(e);
  return events;
}

// Gives one event at most. A plain letter would give none here, as keyDown leaves it to SDL's text
// event, so the table has no plain letters.
std::vector<InputEvent> fromWindow(SDL_Keycode sym, Uint16 mod) {
  const KeyTranslation::KeyDown down = KeyTranslation::keyDown(sym, mod);
  if (down.event)
    return {*down.event};
  return {};
}

// In xterm's sequences the modifier number is 1, plus 1 for Shift, 2 for Alt and 4 for Ctrl, so
// Ctrl+Alt is 7. The Alt+A literal is split because a hex escape takes every hex digit after it,
// and the a would join \x1b. Ctrl+2 is built by count, since a string made from a plain literal
// stops at its zero byte.
const SameKey Table[] = {
    {"Up", "\x1b[A", SDLK_UP, KMOD_NONE},
    {"Left", "\x1b[D", SDLK_LEFT, KMOD_NONE},
    {"Shift+Left", "\x1b[1;2D", SDLK_LEFT, KMOD_LSHIFT},
    {"Ctrl+Left", "\x1b[1;5D", SDLK_LEFT, KMOD_LCTRL},
    {"Alt+Left", "\x1b[1;3D", SDLK_LEFT, KMOD_LALT},
    {"Ctrl+Alt+Right", "\x1b[1;7C", SDLK_RIGHT, KMOD_LCTRL | KMOD_LALT},
    {"Home", "\x1b[H", SDLK_HOME, KMOD_NONE},
    {"Ctrl+Home", "\x1b[1;5H", SDLK_HOME, KMOD_RCTRL},
    {"Alt+End", "\x1b[1;3F", SDLK_END, KMOD_LALT},
    {"PgUp", "\x1b[5~", SDLK_PAGEUP, KMOD_NONE},
    {"Ctrl+PgDn", "\x1b[6;5~", SDLK_PAGEDOWN, KMOD_LCTRL},
    {"Alt+PgDn", "\x1b[6;3~", SDLK_PAGEDOWN, KMOD_LALT},
    {"Ins", "\x1b[2~", SDLK_INSERT, KMOD_NONE},
    {"Alt+Ins", "\x1b[2;3~", SDLK_INSERT, KMOD_LALT},
    {"Del", "\x1b[3~", SDLK_DELETE, KMOD_NONE},
    {"Ctrl+Del", "\x1b[3;5~", SDLK_DELETE, KMOD_LCTRL},
    {"Alt+Up", "\x1b[1;3A", SDLK_UP, KMOD_LALT},
    {"Ctrl+Down", "\x1b[1;5B", SDLK_DOWN, KMOD_LCTRL},
    {"F1", "\x1bOP", SDLK_F1, KMOD_NONE},
    {"Shift+F1", "\x1b[1;2P", SDLK_F1, KMOD_LSHIFT},
    {"Ctrl+F5", "\x1b[15;5~", SDLK_F5, KMOD_LCTRL},
    {"Alt+F10", "\x1b[21;3~", SDLK_F10, KMOD_LALT},
    {"F11", "\x1b[23~", SDLK_F11, KMOD_NONE},
    {"Alt+F12", "\x1b[24;3~", SDLK_F12, KMOD_LALT},
    {"Enter", "\r", SDLK_RETURN, KMOD_NONE},
    {"Ctrl+J as Ctrl+Enter", "\n", SDLK_RETURN, KMOD_LCTRL},
    {"Esc", "\x1b", SDLK_ESCAPE, KMOD_NONE},
    {"Backspace", "\x7f", SDLK_BACKSPACE, KMOD_NONE},
    {"Tab", "\t", SDLK_TAB, KMOD_NONE},
    {"Shift+Tab", "\x1b[Z", SDLK_TAB, KMOD_LSHIFT},
    {"Alt+Tab", "\x1b\t", SDLK_TAB, KMOD_LALT},
    {"Alt+Backspace", "\x1b\x7f", SDLK_BACKSPACE, KMOD_LALT},
    {"Ctrl+A", "\x01", SDLK_a, KMOD_LCTRL},
    {"Ctrl+]", "\x1d", SDLK_RIGHTBRACKET, KMOD_LCTRL},
    {"Ctrl+2", std::string(1, '\0'), SDLK_2, KMOD_LCTRL},
    {"Ctrl+C", "\x03", SDLK_c, KMOD_LCTRL},
    {"Alt+A",
     "\x1b"
     "a",
     SDLK_a, KMOD_LALT},
    {"Alt+Shift+A",
     "\x1b"
     "A",
     SDLK_a, KMOD_LALT | KMOD_LSHIFT},
    {"Alt+M", "\x1bm", SDLK_m, KMOD_LALT},
    {"Ctrl+Alt+A", "\x1b\x01", SDLK_a, KMOD_LCTRL | KMOD_LALT},
    {"Ctrl+Alt+C", "\x1b\x03", SDLK_c, KMOD_LCTRL | KMOD_LALT},
    {"Alt+Z", "\x1bz", SDLK_z, KMOD_LALT},
    {"Alt+1",
     "\x1b"
     "1",
     SDLK_1, KMOD_LALT},
    {"Alt+0",
     "\x1b"
     "0",
     SDLK_0, KMOD_LALT},
    {"Alt+-", "\x1b-", SDLK_MINUS, KMOD_LALT},
    {"Alt+/", "\x1b/", SDLK_SLASH, KMOD_LALT},
    {"Alt+Space gives nothing", "\x1b ", SDLK_SPACE, KMOD_LALT},
};

TEST(SameKeys, BothBackendsGiveTheSameCodes) {
  for (const SameKey& k : Table) {
    const std::vector<InputEvent> terminal = fromTerminal(k.terminalBytes);
    EXPECT_EQ(describe(terminal), describe(fromWindow(k.sym, k.mod))) << k.name;
    EXPECT_LE(terminal.size(), 1u) << k.name;
  }
}

// If a side gives no event, at() throws and the test fails, where an index would read past the
// end.
TEST(SameKeys, AltLeftIsItsOwnKey) {
  EXPECT_EQ(fromTerminal("\x1b[1;3D").at(0).key, Keys::extended(0x9B));
  EXPECT_EQ(fromWindow(SDLK_LEFT, KMOD_LALT).at(0).key, Keys::extended(0x9B));
}
} // namespace
