#pragma once
#include "console/backend/key.h"
#include "console/backend/screen.h"
#include "console/backend/time_types.h"
#include "console/backend/tone.h"
#include <optional>

namespace rideo {

// The one interface between the console services and the outside world.
class Backend {
public:
  virtual ~Backend() = default;

  // Show the screen. Called before every wait; cheap when screen.version is unchanged. The
  // screen lives as long as the backend, which may read it again to redraw between calls.
  virtual void present(const Screen& screen) = 0;

  // The next input event, waiting until the monotonic deadline at most (none: no limit).
  // A deadline already passed only polls. Gives nothing when the deadline passes.
  virtual std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) = 0;
  // From any thread: the wait of nextEvent under way, or else the next one, gives nothing
  // at once, as if its deadline had passed. For a front end beside this one whose input
  // comes on a thread of its own; a backend whose waits never block needs nothing here.
  virtual void wake() {}

  virtual Nanos monotonicNow() = 0;
  virtual LocalDateTime localNow() = 0;

  virtual ToneSink& speaker() = 0;

  // Whether standard input and output are the console (the fatal report waits for a key then).
  virtual bool interactive() = 0;

  // Back to the display as it was when the program started; sound stopped.
  virtual void restore() = 0;
};
} // namespace rideo
