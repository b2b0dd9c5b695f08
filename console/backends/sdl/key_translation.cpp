#include "console/backends/sdl/key_translation.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <array>

namespace {
InputEvent keyEvent(Key key) {
  return {InputEvent::Kind::Key, key};
}
InputEvent breakEvent() {
  return {InputEvent::Kind::Break, {}};
}

struct Movement {
  SDL_Keycode sym;
  std::uint8_t plain, ctrl;
};
constexpr std::array<Movement, 10> Movements{{
    {SDLK_HOME, 0x47, 0x77},
    {SDLK_UP, 0x48, 0x8D},
    {SDLK_PAGEUP, 0x49, 0x84},
    {SDLK_LEFT, 0x4B, 0x73},
    {SDLK_RIGHT, 0x4D, 0x74},
    {SDLK_END, 0x4F, 0x75},
    {SDLK_DOWN, 0x50, 0x91},
    {SDLK_PAGEDOWN, 0x51, 0x76},
    {SDLK_INSERT, 0x52, 0x92},
    {SDLK_DELETE, 0x53, 0x93},
}};

// The keypad's digits and point move the cursor while Num Lock is off.
struct KeypadMovement {
  SDL_Keycode sym;
  SDL_Keycode as;
};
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

// Scan codes of F1 to F12, alone and with Shift, Ctrl or Alt.
struct FunctionScans {
  std::uint8_t plain, shift, ctrl, alt;
};
FunctionScans functionScans(int n) {
  if (n <= 10) {
    const auto i = static_cast<std::uint8_t>(n - 1);
    return {static_cast<std::uint8_t>(0x3B + i), static_cast<std::uint8_t>(0x54 + i),
            static_cast<std::uint8_t>(0x5E + i), static_cast<std::uint8_t>(0x68 + i)};
  }
  const auto i = static_cast<std::uint8_t>(n - 11);
  return {static_cast<std::uint8_t>(0x85 + i), static_cast<std::uint8_t>(0x87 + i),
          static_cast<std::uint8_t>(0x89 + i), static_cast<std::uint8_t>(0x8B + i)};
}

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
  case SDLK_2:
    return Keys::extended(0x03); // the PC's NUL key
  default:
    return std::nullopt;
  }
}

std::optional<InputEvent> translate(SDL_Keycode sym, Uint16 mod) {
  const bool ctrl = mod & KMOD_CTRL;
  const bool shift = mod & KMOD_SHIFT;
  const bool alt = mod & KMOD_ALT;

  if (isModifier(sym))
    return InputEvent{InputEvent::Kind::ModifierPress, {}};
  if (sym == SDLK_PAUSE)
    return ctrl ? std::optional(breakEvent()) : std::nullopt;

  if (!(mod & KMOD_NUM))
    for (const KeypadMovement& k : KeypadMovements)
      if (k.sym == sym)
        sym = k.as;
  for (const Movement& m : Movements)
    if (m.sym == sym)
      return keyEvent(Keys::extended(ctrl ? m.ctrl : m.plain));
  if (int n = functionNumber(sym)) {
    const FunctionScans s = functionScans(n);
    return keyEvent(Keys::extended(alt ? s.alt : ctrl ? s.ctrl : shift ? s.shift : s.plain));
  }

  switch (sym) {
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return keyEvent(ctrl ? Keys::character(10) : Keys::Enter);
  case SDLK_BACKSPACE:
    return keyEvent(ctrl ? Keys::character(127) : Keys::Backspace);
  case SDLK_TAB:
    return keyEvent(shift ? Keys::extended(0x0F) : Keys::Tab);
  case SDLK_ESCAPE:
    return keyEvent(Keys::Escape);
  default:
    break;
  }

  if (ctrl) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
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
KeyDown keyDown(SDL_Keycode sym, Uint16 mod) {
  // With Ctrl held a key never types its character (AltGr is not Ctrl here).
  return {translate(sym, mod), !(mod & KMOD_CTRL)};
}

std::vector<InputEvent> textInput(std::string_view utf8) {
  std::vector<InputEvent> events;
  for (char32_t c : Utf8::decode(utf8))
    if (c >= 0x20 && c != 0x7F)
      if (auto code = Cp437::fromUnicode(c))
        events.push_back(keyEvent(Keys::character(*code)));
  return events;
}

bool togglesFullScreen(SDL_Keycode sym, Uint16 mod) {
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
}
} // namespace KeyTranslation
