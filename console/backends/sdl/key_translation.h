#pragma once
#include "console/backend/key.h"
#include <SDL.h>
#include <optional>
#include <string_view>
#include <vector>

namespace rideo {

// SDL's keyboard as the PC keyboard the program knows: printable characters come from text
// input, everything else from key presses.
namespace KeyTranslation {
struct KeyDown {
  std::optional<InputEvent> event; // what the press gives by itself
  bool textAccepted = true;        // whether text input that follows it is typed
};

KeyDown keyDown(SDL_Keycode sym, Uint16 mod);
// Characters without a code page 437 form are dropped.
std::vector<InputEvent> textInput(std::string_view utf8);
bool togglesFullScreen(SDL_Keycode sym, Uint16 mod);
} // namespace KeyTranslation
} // namespace rideo
