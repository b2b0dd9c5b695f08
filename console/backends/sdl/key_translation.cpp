/*
 * Turns SDL key presses and text input into the program's input events. A press goes through
 * keyDown, which asks translate for an event and also says whether the text that follows may be
 * typed. Plain printable keys give no event there; their characters arrive through textInput, so a
 * key is not counted twice.
 */
#include "console/backends/sdl/key_translation.h"
#include "console/backend/pc_keys.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <array>

namespace rideo {

namespace {
InputEvent keyEvent(Key key) {
  return {InputEvent::Kind::Key, key};
}
InputEvent breakEvent() {
  return {InputEvent::Kind::Break, {}};
}

struct Movement {
  SDL_Keycode sym;
  PcKeys::Forms forms;
};
constexpr std::array<Movement, 10> Movements{{
    {SDLK_HOME, PcKeys::Home},
    {SDLK_UP, PcKeys::Up},
    {SDLK_PAGEUP, PcKeys::PageUp},
    {SDLK_LEFT, PcKeys::Left},
    {SDLK_RIGHT, PcKeys::Right},
    {SDLK_END, PcKeys::End},
    {SDLK_DOWN, PcKeys::Down},
    {SDLK_PAGEDOWN, PcKeys::PageDown},
    {SDLK_INSERT, PcKeys::Insert},
    {SDLK_DELETE, PcKeys::Delete},
}};

// The keypad's digits and point move the cursor while Num Lock is off.
struct KeypadMovement {
  SDL_Keycode sym;
  SDL_Keycode as;
};
// Each `as` is a key listed in Movements, so translate can swap the sym and let the ordinary
// lookup do the rest.
constexpr std::array<KeypadMovement, 10> KeypadMovements{{
    {SDLK_KP_7, SDLK_HOME},
    {SDLK_KP_8, SDLK_UP},
    {SDLK_KP_9, SDLK_PAGEUP},
    {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},
    {SDLK_KP_1, SDLK_END},
    {SDLK_KP_2, SDLK_DOWN},
    {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
}};

// Gives 1 to 12 for F1 to F12 and 0 for other keys, which translate reads as "not a function key".
int functionNumber(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return static_cast<int>(sym - SDLK_F1) + 1;
  return 0;
}

bool isModifier(SDL_Keycode sym) {
  switch (sym) {
  case SDLK_LSHIFT:
  case SDLK_RSHIFT:
  case SDLK_LCTRL:
  case SDLK_RCTRL:
  case SDLK_LALT:
  case SDLK_RALT:
  case SDLK_MODE:
    return true;
  default:
    return false;
  }
}

// The control codes of Ctrl with a key that is not a letter.
std::optional<Key> ctrlPunctuation(SDL_Keycode sym) {
  // The codes are the low five bits of the control character's symbol: [ is 0x5B, which gives 27.
  // 6 and minus stand for ^ and _, giving 30 and 31.
  switch (sym) {
  case SDLK_LEFTBRACKET:
    return Keys::character(27);
  case SDLK_BACKSLASH:
    return Keys::character(28);
  case SDLK_RIGHTBRACKET:
    return Keys::character(29);
  case SDLK_6:
    return Keys::character(30);
  case SDLK_MINUS:
    return Keys::character(31);
  // Ctrl+2 gives an extended key here, not a character like the others.
  case SDLK_2:
    return Keys::extended(PcKeys::CtrlAt);
  default:
    return std::nullopt;
  }
}

// Right Alt is AltGr on many layouts, where it types characters; only the left Alt gives
// the Alt forms of the typewriter keys.
bool altTyping(Uint16 mod) {
  return (mod & KMOD_LALT) && !(mod & KMOD_MODE);
}

bool typewriterKey(SDL_Keycode sym) {
  // Printable ASCII, space to tilde. Keypad keys and Delete (0x7F) fall outside.
  return sym >= ' ' && sym < 0x7F;
}

// The order of the tests matters: the keypad is remapped before the movement lookup, and the Alt
// forms come before the Ctrl codes, so Ctrl with left Alt and a letter gives the Alt form when
// there is one.
std::optional<InputEvent> translate(SDL_Keycode sym, Uint16 mod) {
  const bool ctrl = mod & KMOD_CTRL;
  const bool shift = mod & KMOD_SHIFT;
  const bool alt = mod & KMOD_ALT;
  const unsigned modifiers =
      (shift ? PcKeys::Shift : 0u) | (ctrl ? PcKeys::Ctrl : 0u) | (alt ? PcKeys::Alt : 0u);

  if (isModifier(sym))
    return InputEvent{InputEvent::Kind::ModifierPress, {}};
  if (sym == SDLK_PAUSE)
    return ctrl ? std::optional(breakEvent()) : std::nullopt;

  // With Num Lock on the digits skip this and give no event, leaving them to text input. With it
  // off, keypad 7 becomes Home.
  if (!(mod & KMOD_NUM))
    for (const KeypadMovement& k : KeypadMovements)
      if (k.sym == sym)
        sym = k.as;
  for (const Movement& m : Movements)
    if (m.sym == sym)
      return keyEvent(Keys::extended(PcKeys::scan(m.forms, modifiers)));
  if (int n = functionNumber(sym))
    return keyEvent(Keys::extended(PcKeys::scan(PcKeys::function(n), modifiers)));

  switch (sym) {
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    // Alt wins over Ctrl when both are held, here and for Backspace.
    return keyEvent(alt    ? Keys::extended(PcKeys::AltEnter)
                    : ctrl ? Keys::character(10)
                           : Keys::Enter);
  case SDLK_BACKSPACE:
    return keyEvent(alt    ? Keys::extended(PcKeys::AltBackspace)
                    : ctrl ? Keys::character(127)
                           : Keys::Backspace);
  case SDLK_TAB:
    return keyEvent(alt     ? Keys::extended(PcKeys::AltTab)
                    : shift ? Keys::extended(PcKeys::ShiftTab)
                            : Keys::Tab);
  case SDLK_ESCAPE:
    return keyEvent(Keys::Escape);
  default:
    break;
  }

  if (altTyping(mod) && typewriterKey(sym))
    if (auto scan = PcKeys::altScan(static_cast<char32_t>(sym)))
      return keyEvent(Keys::extended(*scan));

  if (ctrl) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
      // Ctrl+C is a break, so code 3 is not produced from this key.
      if (sym == SDLK_c)
        return breakEvent();
      return keyEvent(Keys::character(Keys::ctrl(static_cast<char>(sym))));
    }
    if (auto key = ctrlPunctuation(sym))
      return keyEvent(*key);
  }
  return std::nullopt;
}
} // namespace

namespace KeyTranslation {
// The text is refused even when translate finds no event for the combination. Left Alt refuses it
// only for typewriter keys, so text from a keypad digit still passes.
KeyDown keyDown(SDL_Keycode sym, Uint16 mod) {
  // With Ctrl or Alt held a key never types its character (AltGr is neither here).
  return {translate(sym, mod), !(mod & KMOD_CTRL) && !(altTyping(mod) && typewriterKey(sym))};
}

std::vector<InputEvent> textInput(std::string_view utf8) {
  std::vector<InputEvent> events;
  // One text input may hold several characters, and each gives its own key in order; é becomes
  // code 130. Control characters and 0x7F are skipped, since those keys come from translate.
  for (char32_t c : Utf8::decode(utf8))
    if (c >= 0x20 && c != 0x7F)
      if (auto code = Cp437::fromUnicode(c))
        events.push_back(keyEvent(Keys::character(*code)));
  return events;
}

bool togglesFullScreen(SDL_Keycode sym, Uint16 mod) {
  // translate gives AltEnter for this same press, so a caller that toggles the screen has to
  // decide whether to pass that event on as well.
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
}
} // namespace KeyTranslation
} // namespace rideo
