#pragma once

// While it lives, the process's standard error goes nowhere: sound libraries below SDL
// (ALSA, for one) print their complaints there, and they would land on the rider's screen.
class QuietStderr {
public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

private:
  int saved_ = -1;
};
