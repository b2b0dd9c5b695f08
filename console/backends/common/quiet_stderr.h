#pragma once

namespace rideo {

// While it lives, the process's standard error goes nowhere: display and sound libraries
// (ALSA, for one) print their complaints there, and they would land on the rider's screen.
// A backend keeps it for as long as it shows the screen; the sound device opens on a thread
// of its own meanwhile, so only the backend, whose life is sequential, may set it up.
class QuietStderr {
public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  int saved_ = -1;
};
} // namespace rideo
