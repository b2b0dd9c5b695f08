#pragma once
#include <SDL.h>

namespace rideo {

// Whether a window manager looks after the window. Without one (a bare X server, a kiosk)
// nobody acts on a request for full screen, and the window must be moved and sized itself.
namespace WindowManager {
bool present(SDL_Window* window);
}
} // namespace rideo
