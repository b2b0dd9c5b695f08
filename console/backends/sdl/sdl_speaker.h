#pragma once
#include "console/backend/tone.h"
#include <functional>
#include <memory>

namespace rideo {

// Plays the speaker's timeline as a square wave through SDL's audio. SDL's audio starts
// and its device opens in the background, one subsystem at a time with the window's video
// (subsystem_lock.h), so a sound server that stalls never holds a frame or a key; tones
// scheduled meanwhile are kept and play from the moment it is open. When no device opens
// it plays nothing and says nothing; the timeline (and so every timing) is kept by the
// speaker service either way.
class SdlSpeaker final : public ToneSink {
public:
  explicit SdlSpeaker(std::function<Nanos()> monotonicNow);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts SDL's audio and the device, once; the first tone does it otherwise. On the
  // thread that runs SDL.
  void open() override;
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;
  // Stops any sound at once and lets the device go, also one still opening; ends SDL's
  // audio unless a stalled sound server holds it past a moment.
  void stop() override;
  // Whether the device is open and playing (for tests).
  bool playing() const;

  struct State;

private:
  std::shared_ptr<State> state_;
};
} // namespace rideo
