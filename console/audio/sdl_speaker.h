#pragma once
#include "console/tone.h"
#include <functional>
#include <memory>

// Plays the speaker's timeline as a square wave through SDL's audio. When no audio device
// opens it plays nothing and stays silent about it; the timeline (and so every timing) is
// kept by the speaker service either way.
class SdlSpeaker final : public ToneSink {
public:
  explicit SdlSpeaker(std::function<Nanos()> monotonicNow);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the audio device, once. The backends call it after their first frame, so the
  // title shows without waiting for the sound system; the first tone opens it otherwise.
  void open();
  void scheduleTone(const ScheduledTone& tone) override;
  void silence(Nanos at) override;
  // Stops any sound at once and closes the device.
  void stop();

  struct State;

private:
  std::unique_ptr<State> state_;
};
