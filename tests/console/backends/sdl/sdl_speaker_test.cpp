#include "console/backends/common/host_clock.h"
#include "console/backends/sdl/sdl_speaker.h"
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace {
// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      previous_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (previous_)
      ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> previous_;
};

ScheduledTone beep(Nanos start, std::int64_t steps) {
  ScheduledTone tone;
  tone.requestedHz = 1000;
  tone.producedHz = 1193180.0 / 1193;
  tone.start = start;
  tone.steps = steps;
  return tone;
}

// A few beeps, a silence in the middle of one, and the end of the speaker.
void playAndStop(const char* driver) {
  ScopedEnv use("SDL_AUDIODRIVER", driver);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    SdlSpeaker speaker(HostClock::monotonicNow);
    Nanos now = HostClock::monotonicNow();
    ScheduledTone first = beep(now, 10);
    speaker.scheduleTone(first);
    speaker.scheduleTone(beep(first.end(), 20));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    speaker.silence(HostClock::monotonicNow());
    speaker.scheduleTone(beep(HostClock::monotonicNow(), 5));
    speaker.stop();
    speaker.stop();
    speaker.scheduleTone(beep(HostClock::monotonicNow(), 5));
    speaker.silence(HostClock::monotonicNow());
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SdlSpeaker, PlaysAndStopsOnTheDummyDevice) {
  playAndStop("dummy");
}

TEST(SdlSpeaker, SaysNothingWhenNoDeviceOpens) {
  playAndStop("no-such-driver");
}

TEST(SdlSpeaker, KeepsTheSoundLibrarysComplaintsOffTheScreen) {
  // ALSA without its configuration fails to open and prints why on standard error.
  ScopedEnv config("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
  playAndStop("alsa");
}

TEST(SdlSpeaker, ASecondSpeakerOpensAfterTheFirstHasGone) {
  ScopedEnv use("SDL_AUDIODRIVER", "dummy");
  { SdlSpeaker first(HostClock::monotonicNow); }
  SdlSpeaker second(HostClock::monotonicNow);
  second.scheduleTone(beep(HostClock::monotonicNow(), 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
} // namespace
