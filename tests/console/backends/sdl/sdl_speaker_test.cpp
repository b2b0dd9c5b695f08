/*
 * Checks the speaker by ear, so to speak: SDL's disk device records what it plays, and the tests
 * measure length and pitch in the recorded samples. Each recording follows the same order: set the
 * environment, open the speaker, wait until the device is ready, schedule a tone a little ahead,
 * wait past its end, stop, and only then read the file. Other tests use SDL's dummy device or a
 * driver that does not exist, to check that calls in any state stay quiet and that SDL's audio is
 * shut down again.
 */
#include "console/backends/common/host_clock.h"
#include "console/backends/sdl/sdl_speaker.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_paths.h"
#include "tests/support/tone_capture.h"
#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace rideo;

namespace {
using ToneCapture::heard;
using ToneCapture::Millis;
using ToneCapture::openedSoon;
using ToneCapture::Rate;
using ToneCapture::sleepUntil;

// A step lasts about 1.72 milliseconds, so 60 steps make 0.103 seconds.
ScheduledTone beep(Nanos start, std::int64_t steps) {
  return toneOf(1000, start, steps);
}

// SDL's disk device writes what it plays to a file: 16-bit samples, one channel.
struct DiskDevice {
  // Must stay declared before output, whose value is taken from this path when the members are
  // built in order.
  std::filesystem::path file;
  ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv output;
  explicit DiskDevice(const std::string& name)
      : file(TestPaths::freshFolder(name) / "samples.raw"),
        output("SDL_DISKAUDIOFILE", file.c_str()) {}
  // Read this only after the speaker has stopped, when the recording is complete.
  std::vector<std::int16_t> samples() const { return ToneCapture::samplesIn(file); }
};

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
    // The first beep ends after about 17 ms and the second after about 51 ms, so the silence at 30
    // ms falls inside the second.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    speaker.silence(HostClock::monotonicNow());
    speaker.scheduleTone(beep(HostClock::monotonicNow(), 5));
    speaker.stop();
    // A second stop, and tones or silences after it, must be accepted without a word.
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

TEST(SdlSpeaker, PlaysATonesFrequencyForItsLength) {
  const struct {
    int hz;
    std::int64_t steps;
  } cases[] = {{440, 291}, {1000, 175}, {2000, 233}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " Hz");
    DiskDevice device("speaker-" + std::to_string(c.hz));
    // This copy starts at 0 and serves only for the expected length and pitch. The one that is
    // played gets its start once the device is open.
    const ScheduledTone tone = toneOf(c.hz, 0, c.steps);
    {
      SdlSpeaker speaker(HostClock::monotonicNow);
      speaker.open();
      ASSERT_TRUE(openedSoon(speaker));
      ScheduledTone played = tone;
      // The 50 ms lead keeps the start of the tone from being lost, and the 100 ms after its end
      // lets the last samples reach the file.
      played.start = HostClock::monotonicNow() + 50 * Millis;
      speaker.scheduleTone(played);
      sleepUntil(played.end() + 100 * Millis);
      speaker.stop();
    }
    const ToneCapture::SampleRun h = heard(device.samples());
    const double seconds = static_cast<double>(stepsToNanos(tone.steps)) / NanosPerSecond;
    EXPECT_NEAR(h.seconds(), seconds, 0.01);
    // Compared with the pitch the tone says it produces, which can differ a little from the one
    // asked for.
    EXPECT_NEAR(h.hz(), tone.producedHz, tone.producedHz * 0.01);
  }
}

TEST(SdlSpeaker, ASilenceCutsTheToneThatSounds) {
  DiskDevice device("speaker-silenced");
  {
    SdlSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    ASSERT_TRUE(openedSoon(speaker));
    const ScheduledTone tone = toneOf(1000, HostClock::monotonicNow() + 50 * Millis, 1165);
    speaker.scheduleTone(tone); // two seconds
    sleepUntil(tone.start + 300 * Millis);
    speaker.silence(HostClock::monotonicNow());
    // Waiting on for 300 ms gives a tone that was not cut time to show in the recording. An
    // immediate stop would end it anyway and hide the failure.
    sleepUntil(tone.start + 600 * Millis);
    speaker.stop();
  }
  const ToneCapture::SampleRun h = heard(device.samples());
  EXPECT_NEAR(h.seconds(), 0.3, 0.05);
  EXPECT_NEAR(h.hz(), 1193180.0 / 1193, 10);
}

// The first speaker is never stopped by a call, so its destructor alone must leave SDL's audio fit
// to be opened again.
TEST(SdlSpeaker, ASecondSpeakerPlaysAfterTheFirstHasGone) {
  DiskDevice device("speaker-second");
  {
    SdlSpeaker first(HostClock::monotonicNow);
    first.open();
    ASSERT_TRUE(openedSoon(first));
  }
  SdlSpeaker second(HostClock::monotonicNow);
  second.open();
  ASSERT_TRUE(openedSoon(second));
  const ScheduledTone tone = beep(HostClock::monotonicNow() + 50 * Millis, 60);
  second.scheduleTone(tone);
  sleepUntil(tone.end() + 100 * Millis);
  second.stop();
  EXPECT_NEAR(heard(device.samples()).seconds(), 0.103, 0.01);
}
} // namespace

namespace {
TEST(SdlSpeaker, SdlsAudioEndsWithTheSpeakerAlsoWhileTheDeviceOpens) {
  ScopedEnv use("SDL_AUDIODRIVER", "dummy");
  // Holds only if every earlier speaker in this process has let go of SDL's audio.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  {
    SdlSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    ASSERT_TRUE(openedSoon(speaker));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    speaker.stop();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  // Here stop comes straight after open, with no wait for the device. It must not return while
  // SDL's audio is still up, and five rounds give the two threads a chance to meet at different
  // moments.
  for (int i = 0; i < 5; ++i) {
    SdlSpeaker stoppedWhileOpening(HostClock::monotonicNow);
    stoppedWhileOpening.open();
    stoppedWhileOpening.stop();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
}
} // namespace
