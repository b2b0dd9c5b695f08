#include "console/backends/alsa/alsa_speaker.h"
#include "console/backends/common/host_clock.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_paths.h"
#include "tests/support/tone_capture.h"
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace rideo;

namespace {
using ToneCapture::Millis;
using ToneCapture::openedSoon;
using ToneCapture::Rate;
using ToneCapture::runsOf;
using ToneCapture::SampleRun;
using ToneCapture::secondsOf;
using ToneCapture::sleepUntil;

// ALSA's default device as a configuration of its own names it: `pcm` is its definition.
struct AlsaConfig {
  std::filesystem::path folder;
  ScopedEnv path;
  AlsaConfig(const std::string& name, const std::string& pcm)
      : folder(TestPaths::freshFolder(name)), path("ALSA_CONFIG_PATH", write(folder, pcm)) {}
  static std::string write(const std::filesystem::path& folder, const std::string& pcm) {
    const std::filesystem::path file = folder / "alsa.conf";
    std::ofstream(file) << "pcm.!default " << pcm << "\n";
    return file.string();
  }
};

// ALSA's file plugin as the default device: what it plays goes to `output` as raw 16-bit
// samples of one channel.
std::string fileDevice(const std::filesystem::path& output) {
  return "{ type file slave.pcm { type null } file \"" + output.string() + "\" format raw }";
}

// The default device writes what it plays to a file and takes it as fast as it comes.
struct FileDevice : AlsaConfig {
  explicit FileDevice(const std::string& name)
      : FileDevice(name, TestPaths::freshFolder(name + "-out") / "samples.raw") {}
  std::vector<std::int16_t> samples() const { return ToneCapture::samplesIn(output); }
  std::filesystem::path output;

private:
  FileDevice(const std::string& name, const std::filesystem::path& file)
      : AlsaConfig(name, fileDevice(file)), output(file) {}
};

// The default device writes to a pipe, which the test reads as slowly as it likes, or not
// at all.
struct PipeDevice : AlsaConfig {
  explicit PipeDevice(const std::string& name)
      : PipeDevice(name, TestPaths::freshFolder(name + "-pipe") / "fifo") {}
  std::filesystem::path fifo;

private:
  PipeDevice(const std::string& name, const std::filesystem::path& file)
      : AlsaConfig(name, fileDevice(file)), fifo(file) {
    ::mkfifo(fifo.c_str(), 0600);
  }
};

TEST(AlsaSpeaker, PlaysEachToneAtItsFrequencyForItsLengthWithTrueSilenceBetween) {
  // As the program plays them: tones back to back and pauses (inaudible tones) between.
  const struct {
    int hz;
    std::int64_t steps;
  } played[] = {{440, 291},  {1000, 58},  {2000, 58}, {30000, 117},
                {1000, 175}, {30000, 58}, {880, 116}};
  FileDevice device("alsa-tones");
  {
    AlsaSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    ASSERT_TRUE(openedSoon(speaker));
    Nanos at = HostClock::monotonicNow() + 50 * Millis;
    for (const auto& p : played) {
      const ScheduledTone tone = toneOf(p.hz, at, p.steps);
      speaker.scheduleTone(tone);
      at = tone.end();
    }
    sleepUntil(at + 100 * Millis);
    speaker.stop();
  }
  // Tones that follow each other at once make one run; its length is theirs together.
  struct Expected {
    bool sounding;
    double seconds;
    double hz; // of the run's first tone, 0 for a mixed run
  };
  const Expected expected[] = {{true, secondsOf(291 + 58 + 58), 0},
                               {false, secondsOf(117), 0},
                               {true, secondsOf(175), 1193180.0 / 1193},
                               {false, secondsOf(58), 0},
                               {true, secondsOf(116), 1193180.0 / 1355}};
  const std::vector<SampleRun> runs = runsOf(device.samples());
  ASSERT_EQ(runs.size(), std::size(expected));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].sounding, expected[i].sounding);
    // Within a sample or two: the device's clock is ours.
    EXPECT_NEAR(runs[i].seconds(), expected[i].seconds, 2.5 / Rate);
    if (expected[i].hz > 0) {
      EXPECT_NEAR(runs[i].hz(), expected[i].hz, expected[i].hz * 0.01);
    }
  }
}

TEST(AlsaSpeaker, ASilenceCutsTheToneThatSounds) {
  FileDevice device("alsa-silenced");
  {
    AlsaSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    ASSERT_TRUE(openedSoon(speaker));
    const ScheduledTone tone = toneOf(1000, HostClock::monotonicNow() + 50 * Millis, 1165);
    speaker.scheduleTone(tone); // two seconds
    sleepUntil(tone.start + 300 * Millis);
    speaker.silence(HostClock::monotonicNow());
    sleepUntil(tone.start + 600 * Millis);
    speaker.stop();
  }
  const std::vector<SampleRun> runs = runsOf(device.samples());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].seconds(), 0.3, 0.03);
  EXPECT_NEAR(runs[0].hz(), 1193180.0 / 1193, 10);
}

TEST(AlsaSpeaker, ASecondSpeakerPlaysAfterTheFirstHasGone) {
  FileDevice device("alsa-second");
  {
    AlsaSpeaker first(HostClock::monotonicNow);
    first.open();
    ASSERT_TRUE(openedSoon(first));
  }
  AlsaSpeaker second(HostClock::monotonicNow);
  second.open();
  ASSERT_TRUE(openedSoon(second));
  const ScheduledTone tone = toneOf(1000, HostClock::monotonicNow() + 50 * Millis, 60);
  second.scheduleTone(tone);
  sleepUntil(tone.end() + 100 * Millis);
  second.stop();
  const std::vector<SampleRun> runs = runsOf(device.samples());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].seconds(), secondsOf(60), 2.5 / Rate);
}

// A few tones, a silence in the middle of one, and the end of the speaker: nothing is
// said, and nothing waits long. (The time limits here tell "waits for good" from "goes
// on", with room for a busy machine.)
void playAndStop() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const Nanos began = HostClock::monotonicNow();
  {
    AlsaSpeaker speaker(HostClock::monotonicNow);
    const ScheduledTone first = toneOf(1000, HostClock::monotonicNow(), 10);
    speaker.scheduleTone(first);
    speaker.scheduleTone(toneOf(1000, first.end(), 20));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    speaker.silence(HostClock::monotonicNow());
    speaker.scheduleTone(toneOf(1000, HostClock::monotonicNow(), 5));
    speaker.stop();
    speaker.stop();
    speaker.scheduleTone(toneOf(1000, HostClock::monotonicNow(), 5));
    speaker.silence(HostClock::monotonicNow());
    EXPECT_FALSE(speaker.playing());
  }
  EXPECT_LT(HostClock::monotonicNow() - began, 2 * NanosPerSecond);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AlsaSpeaker, GoesSilentWithoutAWordWhereNoDeviceOpens) {
  const struct {
    const char* name;
    const char* pcm;
  } cases[] = {{"no-card", "{ type hw card 7 }"},
               {"no-such-type", "{ type no_such_plugin }"},
               {"takes-everything", "{ type null }"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlsaConfig config(std::string("alsa-") + c.name, c.pcm);
    playAndStop();
  }
  ScopedEnv missing("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
  playAndStop();
}

TEST(AlsaSpeaker, ADeviceThatNeverOpensHoldsNothing) {
  // A file device writing to a pipe that nobody reads stalls in its open for good.
  const PipeDevice device("alsa-stalled");
  ASSERT_TRUE(std::filesystem::is_fifo(device.fifo));
  const Nanos began = HostClock::monotonicNow();
  {
    AlsaSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    speaker.scheduleTone(toneOf(1000, HostClock::monotonicNow(), 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(speaker.playing());
  }
  EXPECT_LT(HostClock::monotonicNow() - began, 2 * NanosPerSecond);
  // Let the stalled thread go, so that the folder can be removed.
  std::ifstream{device.fifo};
}

TEST(AlsaSpeaker, ADeviceThatGoesAwayMidToneLeavesItSilentAndHoldsNothing) {
  // A file device on a pipe whose reader takes a little and goes, as a sound server may.
  const PipeDevice device("alsa-gone");
  ASSERT_TRUE(std::filesystem::is_fifo(device.fifo));
  std::size_t taken = 0;
  std::thread reader([&] {
    std::ifstream in(device.fifo, std::ios::binary);
    std::vector<char> bytes(Rate / 5 * 2);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    taken = static_cast<std::size_t>(in.gcount());
  });
  testing::internal::CaptureStderr();
  const Nanos began = HostClock::monotonicNow();
  {
    AlsaSpeaker speaker(HostClock::monotonicNow);
    speaker.open();
    ASSERT_TRUE(openedSoon(speaker));
    speaker.scheduleTone(toneOf(1000, HostClock::monotonicNow(), 600)); // a second
    reader.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    speaker.silence(HostClock::monotonicNow());
    speaker.scheduleTone(toneOf(440, HostClock::monotonicNow(), 60));
    const Nanos stopping = HostClock::monotonicNow();
    speaker.stop();
    EXPECT_LT(HostClock::monotonicNow() - stopping, NanosPerSecond);
    EXPECT_FALSE(speaker.playing());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_GT(taken, 0u);
  EXPECT_LT(HostClock::monotonicNow() - began, 5 * NanosPerSecond);
}
} // namespace
