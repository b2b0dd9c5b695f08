#pragma once
#include "console/backend/tone.h"
#include <functional>
#include <memory>

namespace rideo {

// Plays the speaker's timeline as a square wave on ALSA's default device. The device opens
// and is fed on a thread of its own, so a busy device or a sound server that stalls never
// holds a frame or a key; tones scheduled meanwhile are kept and play from the moment it is
// open. Blocks are written as their time comes on the monotonic clock, so a device that
// takes samples as fast as they come (a file) still gets them at the pace they are heard.
// When no device opens, or it fails later, it plays nothing and says nothing.
class AlsaSpeaker final : public ToneSink {
public:
  explicit AlsaSpeaker(std::function<Nanos()> monotonicNow);
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Starts opening the device, once; the first tone does it otherwise.
  void open() override;
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;
  // Stops any sound at once and lets the device go, also one still opening. Waits a
  // moment at most for the device to close.
  void stop() override;
  // Whether the device is open and playing (for tests).
  bool playing() const;

  struct State;

private:
  std::shared_ptr<State> state_;
};
} // namespace rideo
