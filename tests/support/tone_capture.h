#pragma once
#include "console/backend/tone.h"
#include "console/backends/common/host_clock.h"
#include "tests/support/folder_contents.h"
#include "tests/support/scheduled_tone.h"
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace rideo;

// What a speaker played into a file, read back as tones: for the tests of the speakers
// that play the PC's tones on a real sound device.
namespace ToneCapture {
constexpr Nanos Millis = 1'000'000;
constexpr int Rate = 48000; // what the speakers ask for, and what the file devices take

inline double secondsOf(std::int64_t steps) {
  return static_cast<double>(stepsToNanos(steps)) / NanosPerSecond;
}

inline void sleepUntil(Nanos at) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(at - HostClock::monotonicNow()));
}

// Whether the speaker's device opens within five seconds.
template <class Speaker> bool openedSoon(const Speaker& speaker) {
  for (int i = 0; i < 500 && !speaker.playing(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return speaker.playing();
}

// Raw 16-bit little-endian samples of one channel.
inline std::vector<std::int16_t> samplesIn(const std::filesystem::path& file) {
  const std::string bytes = FolderContents::bytesOf(file);
  std::vector<std::int16_t> out(bytes.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                       static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  return out;
}

// The samples as runs: sounding ones (the wave never rests at zero) and silent ones.
struct SampleRun {
  bool sounding = false;
  std::size_t length = 0;
  int signChanges = 0;
  double seconds() const { return static_cast<double>(length) / Rate; }
  double hz() const { return signChanges / 2.0 / seconds(); }
};

inline std::vector<SampleRun> runsOf(const std::vector<std::int16_t>& samples) {
  std::vector<SampleRun> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool sounding = samples[i] != 0;
    if (runs.empty() || runs.back().sounding != sounding)
      runs.push_back({sounding, 0, 0});
    else if (sounding && (samples[i] < 0) != (samples[i - 1] < 0))
      ++runs.back().signChanges;
    ++runs.back().length;
  }
  // The silence before the first tone and after the last says nothing.
  if (!runs.empty() && !runs.front().sounding)
    runs.erase(runs.begin());
  if (!runs.empty() && !runs.back().sounding)
    runs.pop_back();
  return runs;
}

// The part of the samples that sounds, from the first sample that is not silent to the
// last, as one run, whatever rests between.
inline SampleRun heard(const std::vector<std::int16_t>& samples) {
  SampleRun h{true, 0, 0};
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0) {
      first = std::min(first, i);
      last = i;
    }
  if (first > last)
    return h;
  h.length = last - first + 1;
  for (std::size_t i = first + 1; i <= last; ++i)
    if ((samples[i] < 0) != (samples[i - 1] < 0))
      ++h.signChanges;
  return h;
}
} // namespace ToneCapture
