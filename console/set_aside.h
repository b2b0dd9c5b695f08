#pragma once
#include "console/backend/key.h"
#include <functional>

namespace rideo {

// Keys that the waits for an entry set aside for pages of the program's own: line entry
// and the timed pause. A page replaces the screen until any next key, which is taken, and
// the screen comes back exactly as it was. Key polls (a ride, the count-down) never see
// them set aside.
namespace Keyboard {
// `draw` draws the key's page on a fresh 640x200 page through the console services; it
// replaces what the key had. An empty `draw` sets the key aside no more. A page of several
// `views` (0 first) shows the next one, round, when its key is pressed again on it; any
// other key ends it.
void setAside(Key key, std::function<void(int view)> draw, int views = 1);
bool isSetAside(Key key);
// Shows the key's page, waits for a key, and puts the screen back, also when a break or a
// failure ends the wait.
void showAside(Key key);

// Set aside for as long as it lives.
struct Aside {
  Aside(Key key, std::function<void(int view)> draw, int views = 1) : key(key) {
    setAside(key, std::move(draw), views);
  }
  ~Aside() { setAside(key, {}); }
  Key key;
  Aside(const Aside&) = delete;
  Aside& operator=(const Aside&) = delete;
};
} // namespace Keyboard
} // namespace rideo
