#pragma once
#include "console/backend/tone.h"
#include <functional>
#include <memory>

// Plays the speaker's timeline as a square wave through SDL's audio. The device opens in
// the background, so a sound server that stalls never holds a frame or a key; tones
// scheduled meanwhile are kept and play from the moment it is open. When no device opens
// it plays nothing and says nothing; the timeline (and so every timing) is kept by the
// speaker service either way.
class SdlSpeaker final : public ToneSink {
public:
  explicit SdlSpeaker(std::function<Nanos()> monotonicNow);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Starts opening the device, once; the first tone does it otherwise.
  void open() override;
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;
  // Stops any sound at once and lets the device go, also one still opening.
  void stop() override;
  // Whether the device is open and playing (for tests).
  bool playing() const;

  struct State;

private:
  std::shared_ptr<State> state_;
};
