#pragma once
#include <functional>

namespace rideo {

// Runs `work` on a thread of its own that nobody waits for, with every signal blocked,
// so the program's handlers stay on the main thread. For work that may stall (a sound
// server that does not answer) and must never hold a frame or a key.
void runInBackground(std::function<void()> work);
} // namespace rideo
